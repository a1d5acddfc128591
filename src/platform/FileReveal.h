#pragma once

#include <QDBusMessage>
#include <QString>

// Shows a file or folder selected in the desktop's file manager, through the
// freedesktop FileManager1 D-Bus interface; when no file manager answers
// there, the folder itself is opened with the desktop's default handler. The
// path travels as a URI argument, never through a shell. Returns at once.
void revealInFileManager(const QString &path);

// The FileManager1 "ShowItems" call for path: the file URI (fully encoded)
// and an empty start-up id.
QDBusMessage fileManagerShowItemsCall(const QString &path);
