/*
 * Picks the connected screen that shows the Buy screen's customer display, words the help text of
 * its button, and builds the Key whose changes refresh the display. customerScreen finds the main
 * screen's position and the screen ids, passes them to customerScreenIndex, and maps the returned
 * position back onto the screen list. key copies every design variant, the room id, and the offset
 * cut to whole points, so a 2.9 point drag is stored as 2.
 */
#include "CustomerDisplayRules.h"

#include "platform/Screens.h"

#include <QScreen>

#include <cmath>

namespace customerdisplayrules {

std::optional<qsizetype> customerScreenIndex(
    const std::vector<quint32> &ids, std::optional<qsizetype> mainIndex, std::optional<quint32> presentationScreen)
{
    if (ids.size() < 2)
        return std::nullopt;
    const auto isMain = [&](qsizetype index) { return mainIndex && *mainIndex == index; };
    // Example: with ids {5, 7, 9} and the main screen at 0, presentation screen 7 gives position
    // 1. Presentation screen 5 is the main screen, so the loop below also gives 1.
    if (presentationScreen) {
        for (qsizetype i = 0; i < qsizetype(ids.size()); ++i) {
            if (ids[size_t(i)] == *presentationScreen && !isMain(i))
                return i;
        }
    }
    for (qsizetype i = 0; i < qsizetype(ids.size()); ++i) {
        if (!isMain(i))
            return i;
    }
    return std::nullopt;
}

QScreen *customerScreen(const Screens &screens, std::optional<quint32> presentationScreen)
{
    const QList<QScreen *> all = screens.screens();
    std::optional<qsizetype> mainIndex;
    // If the main screen is not in the list, mainIndex stays empty and no position counts as main.
    if (QScreen *main = screens.mainScreen(); main && all.contains(main))
        mainIndex = all.indexOf(main);
    // The position is found in screens.ids() and then used in screens(), so the two lists are read
    // as parallel, in the same order.
    const std::optional<qsizetype> index = customerScreenIndex(screens.ids(), mainIndex, presentationScreen);
    return index ? all.at(*index) : nullptr;
}

QString buttonHelp(bool hasCustomerScreen, bool presenting)
{
    if (!hasCustomerScreen)
        return QStringLiteral("Connect a second display to show this to the customer");
    if (presenting)
        return QStringLiteral("Stop showing on the customer display");
    return QStringLiteral("Show this on the customer display");
}

Key key(const BuyDesigns &designs, const std::optional<RoomScene> &room, const QSizeF &roomOffset)
{
    Key k;
    k.category = designs.category;
    k.framedKind = designs.framedKind;
    k.single = designs.single;
    k.collage = designs.collage;
    k.cluster = designs.cluster;
    k.printDesign = designs.printDesign;
    k.canvasDesign = designs.canvasDesign;
    k.artPanel = designs.artPanel;
    if (room)
        k.roomID = room->id;
    // Cut toward zero, so a drag inside one whole point changes nothing.
    k.offsetWidth = qint64(std::trunc(roomOffset.width()));
    k.offsetHeight = qint64(std::trunc(roomOffset.height()));
    return k;
}

} // namespace customerdisplayrules
