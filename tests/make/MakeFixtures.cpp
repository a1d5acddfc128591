/*
 * Builds session items and tag definitions for the make tests, and writes, reads and lists real
 * files in test folders. An item given no folder points at an absent path, so its original never
 * exists there.
 */
#include "MakeFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace maketest {

ImageItem image(
    const QString &filename, Decision decision, bool favourite, std::initializer_list<QUuid> tags, const QString &folder)
{
    ImageItem item;
    item.filename = filename;
    item.originalPath = folder.isEmpty() ? QStringLiteral("/nonexistent/") + filename : folder + u'/' + filename;
    item.decision = decision;
    item.isFavorite = favourite;
    item.tagIDs.assign(tags.begin(), tags.end());
    return item;
}

TagDef tag(const QString &name)
{
    TagDef t;
    t.name = name;
    return t;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // ASSERT in a void helper only returns from the helper. The calling test keeps running after
    // the failure is recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList filesUnder(const QString &root)
{
    QStringList files;
    const QDir base(root);
    // Hidden and system files are listed too. Folders never appear, so an empty subfolder leaves
    // no entry.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(base.relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace maketest
