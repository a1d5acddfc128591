#include "StudioFiles.h"

#include "FileNames.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

std::optional<QString> copyFileReplacing(const QString &source, const QString &target)
{
    if (QFileInfo(source).isDir())
        return QStringLiteral("%1 is a folder").arg(source);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    const QString temporary = target + QStringLiteral(".part-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return out.errorString();
    // Streamed in blocks: songs and room photos can be large.
    QByteArray buffer;
    while (!in.atEnd()) {
        buffer = in.read(1 << 20);
        if (buffer.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(buffer) != buffer.size()) {
            const QString error = out.errorString();
            out.close();
            QFile::remove(temporary);
            return error;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        const QString error = in.errorString();
        out.close();
        QFile::remove(temporary);
        return error;
    }
    if (!out.flush()) {
        const QString error = out.errorString();
        out.close();
        QFile::remove(temporary);
        return error;
    }
    out.close();
    std::error_code code;
    std::filesystem::rename(fsPath(temporary), fsPath(target), code);
    if (code) {
        QFile::remove(temporary);
        return QString::fromStdString(code.message());
    }
    return std::nullopt;
}

bool removeStudioFile(const QString &folder, const QString &name)
{
    const std::optional<QString> path = filePathInFolder(folder, name);
    if (!path)
        return false;
    std::error_code code;
    const std::filesystem::path entry = fsPath(*path);
    const auto type = std::filesystem::symlink_status(entry, code).type();
    if (code || (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::symlink))
        return false;
    return std::filesystem::remove(entry, code) && !code;
}

bool isSameFile(const QString &a, const QString &b)
{
    std::error_code code;
    return std::filesystem::equivalent(fsPath(a), fsPath(b), code) && !code;
}
