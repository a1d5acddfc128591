#pragma once

#include <QDBusMessage>
#include <QString>

#include <functional>

// Called on the main thread when a file could not be shown or opened.
using RevealFailed = std::function<void()>;
// A way to show a file or folder (the file manager, or a fake in tests):
// failed is called when nothing could show it.
using RevealFile = std::function<void(const QString &path, RevealFailed failed)>;
// Called on the main thread with whether a file was shown.
using RevealAnswer = std::function<void(bool shown)>;
// A way to show a file or folder that answers both ways, for a caller that
// waits for the outcome before it reports. An opener that keeps running (a
// viewer in the foreground) may never answer.
using RevealFileAnswered = std::function<void(const QString &path, RevealAnswer answer)>;

namespace filereveal {

// Shows a file or folder selected in the desktop's file manager, through the
// freedesktop FileManager1 D-Bus interface; when no file manager answers
// there, the folder (the path's own, or the one holding the file) is opened
// with the desktop's opener. When that fails too, failed is called. The path
// travels as an argument, never through a shell. Returns at once.
void revealInFileManager(const QString &path, RevealFailed failed = {});
// The same, answering once the file manager or the opener has shown it too.
void revealInFileManagerAnswered(const QString &path, RevealAnswer answer);

// Opens a file in the desktop's default application for its type; failed is
// called when no application could be started for it. Returns at once.
void openWithDefaultApplication(const QString &path, RevealFailed failed = {});

// Where a file is, for when it could not be shown:
// "No file manager could show “show.mp4”. It is in /home/anna/Videos."
QString revealFailedText(const QString &path);
// "No application could open “Order.pdf”. It is in /home/anna."
QString openFailedText(const QString &path);

// The FileManager1 "ShowItems" call for path: the file URI (fully encoded)
// and an empty start-up id.
QDBusMessage fileManagerShowItemsCall(const QString &path);

} // namespace filereveal
