/*
 * Names the order folder's subfolder keys and edits key lists by value: each helper takes its list
 * by copy and returns the changed copy.
 */
#include "SubfolderKeys.h"

#include "model/JsonKit.h"

#include <algorithm>

namespace subfolderkeys {

const std::array<DecisionFolder, 3> &decisionFolders()
{
    static const std::array<DecisionFolder, 3> folders { {
        { yes, Decision::yes, QStringLiteral("Yes") },
        { no, Decision::no, QStringLiteral("No") },
        { maybe, Decision::maybe, QStringLiteral("Maybe") },
    } };
    return folders;
}

QString tagKey(const QUuid &tagID)
{
    return QStringLiteral("tag:") + jsonkit::uuidText(tagID);
}

std::vector<QString> withKey(std::vector<QString> keys, const QString &key)
{
    // Appends only when no equal entry is found; duplicates already in the list stay.
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
        keys.push_back(key);
    return keys;
}

std::vector<QString> withoutKey(std::vector<QString> keys, const QString &key)
{
    std::erase(keys, key);
    return keys;
}

} // namespace subfolderkeys
