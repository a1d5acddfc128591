/*
 * Takes and restores whole-designer snapshots for the design comparison, and supplies the
 * comparison's small display rules. A snapshot is a plain copy of BuyDesigns. comparedProduct
 * pairs that copy with a picture, a title and a size text. The compare list is capped in length,
 * dropping its oldest options first.
 */
#include "DesignSnapshot.h"

#include "BuyState.h"
#include "CartLines.h"

#include "model/AppSettings.h"

#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace designsnapshot {

BuyDesignSnapshot take(const BuyState &state)
{
    return state.designs;
}

QString sizeText(const AppSettings &settings, const QSizeF &overallInches)
{
    return cartlines::overallSizeText(overallInches, settings);
}

std::optional<ComparedProduct> comparedProduct(
    const BuyState &state, const AppSettings &settings, const QImage &image, const QSizeF &overallInches)
{
    // Without a picture there is nothing to show side by side, so no option is made.
    if (image.isNull())
        return std::nullopt;
    ComparedProduct p;
    p.image = image;
    p.title = settings.categoryDisplayName(state.designs.category);
    p.sizeText = sizeText(settings, overallInches);
    p.design = take(state);
    return p;
}

void restore(BuyState &state, const BuyDesignSnapshot &snapshot)
{
    // Fields are copied one by one rather than assigning the whole designs, so any designs field
    // not listed here keeps its current value.
    state.designs.single = snapshot.single;
    state.designs.collage = snapshot.collage;
    state.designs.cluster = snapshot.cluster;
    state.designs.printDesign = snapshot.printDesign;
    state.designs.canvasDesign = snapshot.canvasDesign;
    state.designs.artPanel = snapshot.artPanel;
    state.designs.framedKind = snapshot.framedKind;
    state.designs.category = snapshot.category;
    // The old index could name a cell the restored design lacks; 0 is the first cell.
    state.selectedCell = 0;
}

void addToCompare(std::vector<ComparedProduct> &items, ComparedProduct item)
{
    items.push_back(std::move(item));
    // Example: with 6 kept and one more pushed, the size is 7, so the first 7 − 6 = 1 entry is
    // erased, leaving the newest six in order.
    if (items.size() > std::size_t(maxCompare))
        items.erase(items.begin(), items.end() - maxCompare);
}

void removeFromCompare(std::vector<ComparedProduct> &items, const QUuid &id)
{
    std::erase_if(items, [&](const ComparedProduct &p) { return p.id == id; });
}

QString optionLabel(int position)
{
    // 0 gives "A" and 25 gives "Z"; 26 falls through to "27", and -1 gives "0".
    if (position >= 0 && position <= 25)
        return QString(QChar(char16_t(u'A' + position)));
    return QString::number(position + 1);
}

QString optionHeading(int position)
{
    return (QStringLiteral("Option ") + optionLabel(position)).toUpper();
}

bool showsPrice(double price)
{
    return std::isfinite(price) && price > 0;
}

QString compareCountText(int count)
{
    return QStringLiteral("Compare %1").arg(count);
}

bool canCompareSideBySide(int count)
{
    return count >= 2;
}

int optionSpacing(int count)
{
    return count < 4 ? 40 : 20;
}

} // namespace designsnapshot
