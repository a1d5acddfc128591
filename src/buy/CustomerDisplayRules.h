#pragma once

#include "BuyDesigns.h"

#include "model/RoomScene.h"

#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>

class QScreen;
class Screens;
#include <vector>

// What the Buy screen's customer display shows, where, and when it refreshes.
namespace customerdisplayrules {

// The long side, in points, of the product image shown to the client.
constexpr double productLongSide = 1100;

// Position in the platform's screen order of the client's screen: none with
// fewer than two screens; the presentation screen when it is connected and not
// the main one; else the first screen that is not the main one.
std::optional<qsizetype> customerScreenIndex(
    const std::vector<quint32> &ids, std::optional<qsizetype> mainIndex, std::optional<quint32> presentationScreen);

// The client's screen among the connected ones (customerScreenIndex over
// screens), or null.
QScreen *customerScreen(const Screens &screens, std::optional<quint32> presentationScreen);

// The help text of the customer-display button.
QString buttonHelp(bool hasCustomerScreen, bool presenting);

// Whatever the customer display shows depends on: the designs, the room and
// the product's place on it in whole points. A new key while presenting
// refreshes the display; an equal one does not.
struct Key
{
    ProductCategory category = ProductCategory::framed;
    ProductKind framedKind = ProductKind::single;
    FramedDesign single;
    CollageDesign collage;
    ClusterDesign cluster;
    FlatDesign printDesign;
    FlatDesign canvasDesign;
    CollageDesign artPanel;
    std::optional<QUuid> roomID;
    qint64 offsetWidth = 0;
    qint64 offsetHeight = 0;

    bool operator==(const Key &) const = default;
};

Key key(const BuyDesigns &designs, const std::optional<RoomScene> &room, const QSizeF &roomOffset);

} // namespace customerdisplayrules
