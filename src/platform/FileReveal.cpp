/*
 * Shows or opens files through the desktop. A reveal first asks the file manager over the session
 * D-Bus to select the item. When there is no bus or the call fails, xdg-open is run on the folder
 * instead. Opening goes straight to xdg-open. Outcomes arrive later as a boolean answer, and
 * onFailure adapts a failure-only callback to that shape. Two text builders say where a file lies,
 * for failure messages.
 */
#include "FileReveal.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace {

RevealAnswer onFailure(RevealFailed failed)
{
    // Only a false outcome reaches failed, and an empty failed is skipped.
    return [failed = std::move(failed)](bool shown) {
        if (!shown && failed)
            failed();
    };
}

// The desktop's opener, watched: QDesktopServices starts it detached and so
// cannot tell that it found nothing to open with (it only says so on stderr).
void runOpener(const QString &target, RevealAnswer answer)
{
    auto *process = new QProcess;
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({ target });
    // Output is thrown away; only the exit status tells success.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, answer](int exitCode, QProcess::ExitStatus status) {
        if (answer)
            answer(status == QProcess::NormalExit && exitCode == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        // QProcess sends finished after a crash but not after a failed start, so only that case
        // answers here; otherwise it would be answered twice.
        if (error != QProcess::FailedToStart)
            return;
        if (answer)
            answer(false);
        process->deleteLater();
    });
    // A viewer the opener runs in the foreground may outlive the program; the
    // process object is then left to the end, so that it is not killed.
    process->start();
}

QString folderOf(const QString &path)
{
    const QFileInfo info(path);
    // A folder stands for itself; a file gives the folder holding it.
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

QString nameAndFolder(const QString &path, const char *start)
{
    // Cleaned and absolute, so "a/../b.txt" run from /home reads as b.txt in /home.
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    return QString::fromUtf8(start) + QStringLiteral(" \u201C") + info.fileName() + QStringLiteral("\u201D. It is in ")
        + QDir::toNativeSeparators(info.absolutePath()) + QLatin1Char('.');
}

} // namespace

namespace filereveal {

QDBusMessage fileManagerShowItemsCall(const QString &path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // The encoded form percent-escapes spaces and non-ASCII characters; the second argument is the
    // empty start-up id.
    call << QStringList { QString::fromLatin1(url.toEncoded()) } << QString();
    return call;
}

void revealInFileManager(const QString &path, RevealFailed failed)
{
    revealInFileManagerAnswered(path, onFailure(std::move(failed)));
}

void revealInFileManagerAnswered(const QString &path, RevealAnswer answer)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus no file manager can be asked, so the opener gets the folder directly.
    if (!bus.isConnected()) {
        runOpener(folderOf(path), std::move(answer));
        return;
    }
    // The watcher has no parent; the finished handler deletes it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(fileManagerShowItemsCall(path)));
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, [path, answer = std::move(answer)](QDBusPendingCallWatcher *call) {
            // An error, such as no service owning the name, falls back to the opener on the
            // folder.
            if (call->isError())
                runOpener(folderOf(path), answer);
            else if (answer)
                answer(true);
            call->deleteLater();
        });
}

void openWithDefaultApplication(const QString &path, RevealFailed failed)
{
    runOpener(QFileInfo(path).absoluteFilePath(), onFailure(std::move(failed)));
}

QString revealFailedText(const QString &path)
{
    return nameAndFolder(path, "No file manager could show");
}

QString openFailedText(const QString &path)
{
    return nameAndFolder(path, "No application could open");
}

} // namespace filereveal
