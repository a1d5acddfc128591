// The start-up look for the session's display copies, off the main thread:
// one file check per photo would hold up the first window at thousands of
// photos, and a slow disk must not hold up the program at all.
#include "ContentStore.h"

#include <QFileInfo>
#include <QHash>

namespace {

using DisplayCopies = std::vector<std::pair<QUuid, QString>>;

} // namespace

void ContentStore::checkDisplayCopies()
{
    DisplayCopies copies;
    copies.reserve(m_items.size());
    for (const ImageItem &item : m_items)
        copies.emplace_back(item.id, item.displayPath);
    std::function<bool(const QString &)> isFile = m_env.isFile;
    if (!isFile)
        isFile = [](const QString &path) { return QFileInfo(path).isFile(); };

    // A store closed before the answer drops it.
    m_displayCheck.start([this, copies = std::move(copies), isFile = std::move(isFile), session = m_sessionCount] {
        DisplayCopies missing;
        for (const auto &copy : copies) {
            if (!isFile(copy.second))
                missing.push_back(copy);
        }
        return DetachableWorkers::Reply { [this, missing = std::move(missing), session] {
                                             if (session == m_sessionCount)
                                                 dropImagesWithoutDisplayCopy(missing);
                                             emit displayCopiesChecked();
                                         },
            {} };
    });
}

void ContentStore::dropImagesWithoutDisplayCopy(const DisplayCopies &missing)
{
    if (missing.empty())
        return;
    QHash<QUuid, QString> gone;
    for (const auto &[id, path] : missing)
        gone.insert(id, path);
    // An image taken out or given another copy since the look stays as it is.
    QList<int> rows;
    std::vector<ImageItem> kept;
    kept.reserve(m_items.size());
    for (int row = 0; row < int(m_items.size()); ++row) {
        const ImageItem &item = m_items[std::size_t(row)];
        const auto it = gone.constFind(item.id);
        if (it != gone.constEnd() && *it == item.displayPath)
            rows.append(row);
        else
            kept.push_back(item);
    }
    if (rows.isEmpty())
        return;
    m_items = std::move(kept);
    emit itemsRemoved(rows);
}
