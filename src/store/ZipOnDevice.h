#pragma once

#include "model/Result.h"

#include <zip.h>

class QIODevice;

namespace zipondevice {

// A new archive that zip_close writes into device, an empty random-access
// device open for writing, from its start (libzip seeks back within what it
// wrote to fill in sizes). zip_open on a path would have libzip write into a
// file of its own beside that path and rename it at the end, a file that a
// save killed meanwhile leaves behind; this way the caller's own file is the
// only one. device must stay open until zip_close or zip_discard. Fails when
// libzip refuses.
Result<zip_t *> openZipOnDevice(QIODevice &device);

} // namespace zipondevice
