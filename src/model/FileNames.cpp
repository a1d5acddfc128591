/*
 * Checks and joins bare file names and takes the last component of a path. It treats only "/" as
 * the separator when joining or splitting.
 */
#include "FileNames.h"

namespace filenames {

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            return false;
    }
    return true;
}

std::optional<QString> filePathInFolder(const QString &folder, const QString &name)
{
    if (!isPlainFileName(name))
        return std::nullopt;
    // Avoids a doubled slash, so "frames/" and "a.png" give "frames/a.png".
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString lastPathComponent(const QString &path)
{
    qsizetype end = path.size();
    while (end > 0 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    if (end == 0)
        return {};
    // lastIndexOf gives -1 when there is no slash, so the result starts at 0; for example "a/b//"
    // trims to end 3 with slash at 1 and gives "b".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'), end - 1);
    return path.mid(slash + 1, end - slash - 1);
}

} // namespace filenames
