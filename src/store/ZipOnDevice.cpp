#include "ZipOnDevice.h"

#include <QIODevice>
#include <QString>

#include <cerrno>

namespace {

struct Sink
{
    QIODevice &device;
    zip_error_t error;
};

zip_int64_t fail(Sink &sink, int zipError, int systemError)
{
    zip_error_set(&sink.error, zipError, systemError);
    return -1;
}

// The commands of a read and write source (see zip_source_function). The
// read side is that of an archive with nothing in it yet; committing and
// rolling back are the caller's, who owns the file behind the device.
zip_int64_t sinkCommand(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    Sink &sink = *static_cast<Sink *>(userdata);
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE,
            ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
            ZIP_SOURCE_REMOVE, -1);
    case ZIP_SOURCE_STAT:
        // "No such file": libzip starts a new archive without reading.
        return fail(sink, ZIP_ER_READ, ENOENT);
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_COMMIT_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
        return 0;
    case ZIP_SOURCE_WRITE: {
        const qint64 written = sink.device.write(static_cast<const char *>(data), qint64(length));
        return written == qint64(length) ? written : fail(sink, ZIP_ER_WRITE, errno);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        const zip_int64_t to = zip_source_seek_compute_offset(
            zip_uint64_t(sink.device.pos()), zip_uint64_t(sink.device.size()), data, length, &sink.error);
        if (to < 0)
            return -1;
        return sink.device.seek(to) ? 0 : fail(sink, ZIP_ER_SEEK, errno);
    }
    case ZIP_SOURCE_TELL_WRITE:
        return sink.device.pos();
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&sink.error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&sink.error);
        delete &sink;
        return 0;
    default:
        return fail(sink, ZIP_ER_OPNOTSUPP, 0);
    }
}

QString errorText(zip_error_t &error)
{
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

namespace zipondevice {

Result<zip_t *> openZipOnDevice(QIODevice &device)
{
    zip_error_t failure;
    zip_error_init(&failure);
    auto *sink = new Sink { device, {} };
    zip_error_init(&sink->error);
    zip_source_t *source = zip_source_function_create(&sinkCommand, sink, &failure);
    if (!source) {
        zip_error_fini(&sink->error);
        delete sink;
        return Failure { errorText(failure) };
    }
    // From here on the source owns the sink (freed on ZIP_SOURCE_FREE).
    zip_t *archive = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &failure);
    if (!archive) {
        zip_source_free(source);
        return Failure { errorText(failure) };
    }
    zip_error_fini(&failure);
    return archive;
}

} // namespace zipondevice
