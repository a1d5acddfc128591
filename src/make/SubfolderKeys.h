#pragma once

#include "model/Decision.h"

#include <QString>
#include <QUuid>

#include <array>
#include <vector>

// The keys of the order folder's subfolders as the studio settings keep them
// ("makeSubfolders"): "yes", "no", "maybe", "favourite" and "tag:" + a tag id.
namespace subfolderkeys {

inline const QString yes = QStringLiteral("yes");
inline const QString no = QStringLiteral("no");
inline const QString maybe = QStringLiteral("maybe");
inline const QString favourite = QStringLiteral("favourite");

// A decision subfolder: its key, the images' decision and the folder's name.
struct DecisionFolder
{
    QString key;
    Decision decision;
    QString folderName;
};

// In the order a run fills them: yes, no, maybe.
const std::array<DecisionFolder, 3> &decisionFolders();

inline const QString favouritesFolderName = QStringLiteral("Favourites");

// "tag:" and the id in upper-case text without braces.
QString tagKey(const QUuid &tagID);

// keys with key appended, unless it is there already.
std::vector<QString> withKey(std::vector<QString> keys, const QString &key);
// keys without any entry equal to key; the others keep their order.
std::vector<QString> withoutKey(std::vector<QString> keys, const QString &key);

} // namespace subfolderkeys
