#include "FileReveal.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace {

// The desktop's opener, watched: QDesktopServices starts it detached and so
// cannot tell that it found nothing to open with (it only says so on stderr).
void runOpener(const QString &target, RevealFailed failed)
{
    auto *process = new QProcess;
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({ target });
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, failed](int exitCode, QProcess::ExitStatus status) {
        if ((status != QProcess::NormalExit || exitCode != 0) && failed)
            failed();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (failed)
            failed();
        process->deleteLater();
    });
    // A viewer the opener runs in the foreground may outlive the program; the
    // process object is then left to the end, so that it is not killed.
    process->start();
}

QString folderOf(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

QString nameAndFolder(const QString &path, const char *start)
{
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
    call << QStringList { QString::fromLatin1(url.toEncoded()) } << QString();
    return call;
}

void revealInFileManager(const QString &path, RevealFailed failed)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        runOpener(folderOf(path), std::move(failed));
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(fileManagerShowItemsCall(path)));
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, [path, failed = std::move(failed)](QDBusPendingCallWatcher *call) {
            if (call->isError())
                runOpener(folderOf(path), failed);
            call->deleteLater();
        });
}

void openWithDefaultApplication(const QString &path, RevealFailed failed)
{
    runOpener(QFileInfo(path).absoluteFilePath(), std::move(failed));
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
