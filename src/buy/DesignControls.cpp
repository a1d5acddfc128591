/*
 * Turns the Buy designs into the data behind the design row's widgets and writes widget changes
 * back. Layout menus identify each entry by a tag. A tag is either a preset's id as it stands or
 * "custom:" plus a UUID, which customTagID parses back so selectLayoutTag can tell the two apart.
 * rowControls decides which sliders and menus the current kind shows. sliderValue and
 * setSliderValue map each Control to the same design field for reading and writing. The
 * largest-picture slider has no stored field and goes through DesignGeometry in both directions.
 * Any change that can alter the cell count is followed by clamping the selected cell.
 */
#include "DesignControls.h"

#include "BuyLayouts.h"
#include "BuyShell.h"
#include "DesignGeometry.h"

#include "model/JsonKit.h"

#include <algorithm>

namespace designcontrols {

namespace {

const QString customPrefix = QStringLiteral("custom:");

// Only the two kinds backed by a CollageDesign give a pointer; callers treat null as having no
// collage design to change.
CollageDesign *collageOf(BuyDesigns &designs, ProductKind kind)
{
    if (kind == ProductKind::collage)
        return &designs.collage;
    if (kind == ProductKind::artPanel)
        return &designs.artPanel;
    return nullptr;
}

// Every kind other than Wall Art reads the collage design, including kinds that have no collage.
const CollageDesign &currentCollage(const BuyDesigns &designs)
{
    return designs.currentKind() == ProductKind::artPanel ? designs.artPanel : designs.collage;
}

bool isHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Created enabled; rowControls disables it afterwards where the layout locks its size.
RowControl slider(Control control, const QString &word, double minimum, double maximum, double step, int width)
{
    return RowControl { control, word, minimum, maximum, step, width, true };
}

RowControl menu(Control control, const QString &word, int width)
{
    // A zero range and zero step make isSlider false, which is how a menu is told apart from a
    // slider.
    return RowControl { control, word, 0, 0, 0, width, true };
}

// Enabled unless the design's custom layout exists and has a fixed size.
bool sizeUnlocked(const DesignGeometry &geometry, ProductKind kind)
{
    const CustomLayout *layout = geometry.customLayout(kind);
    return !(layout && layout->lockSize);
}

} // namespace

bool RowControl::isSlider() const
{
    // Every slider built here has a positive step and every menu a zero one, so the step alone
    // tells them apart.
    return step > 0;
}

const std::vector<GridLayout> &presetsFor(ProductKind kind)
{
    return kind == ProductKind::cluster ? gridlayout::clusterGridPresets() : gridlayout::collageGridPresets();
}

std::vector<LayoutMenuItem> layoutMenuItems(
    const std::vector<GridLayout> &presets, ProductKind kind, const std::vector<CustomLayout> &layouts)
{
    std::vector<LayoutMenuItem> items;
    for (const GridLayout &preset : presets)
        items.push_back({ preset.name, preset.id, false });
    // The divider appears once, just before the first custom layout of this kind, and not at all
    // when there is none. Example: 3 presets and 2 matching layouts give 6 items.
    bool first = true;
    for (const CustomLayout &layout : layouts) {
        if (layout.kind != kind)
            continue;
        if (first)
            items.push_back({ QString(), QString(), true });
        first = false;
        items.push_back({ layout.name, customTag(layout.id), false });
    }
    return items;
}

QString customTag(const QUuid &id)
{
    // The result is "custom:" followed by 36 characters, the exact form customTagID accepts.
    return customPrefix + id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> customTagID(const QString &tag)
{
    if (!tag.startsWith(customPrefix))
        return std::nullopt;
    const QString text = tag.mid(customPrefix.size());
    // The length and each character are checked before QUuid::fromString. Only the bare 8-4-4-4-12
    // form passes, with hyphens at positions 8, 13, 18 and 23 and no braces.
    if (text.size() != 36)
        return std::nullopt;
    for (int i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != QLatin1Char('-') : !isHex(text[i]))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

QString layoutTag(const BuyDesigns &designs, ProductKind kind)
{
    std::optional<QUuid> custom;
    QString preset;
    if (kind == ProductKind::cluster) {
        custom = designs.cluster.customLayoutID;
        preset = designs.cluster.layoutID;
    } else if (kind == ProductKind::collage || kind == ProductKind::artPanel) {
        const CollageDesign &design = kind == ProductKind::collage ? designs.collage : designs.artPanel;
        custom = design.customLayoutID;
        preset = design.layoutID;
    }
    // A custom id wins over the preset id when both are set. Kinds without a layout give an empty
    // string.
    return custom ? customTag(*custom) : preset;
}

void selectLayoutTag(BuyState &state, ProductKind kind, const QString &tag, const DesignStudio &studio)
{
    BuyDesigns &d = state.designs;
    const std::optional<QUuid> id = customTagID(tag);
    // Any tag that is not a valid custom tag is stored as a preset id without checking it.
    if (kind == ProductKind::cluster) {
        if (id) {
            d.cluster.customLayoutID = id;
            buyshell::applyLayout(state, *id, kind, studio.customLayouts);
        } else {
            d.cluster.customLayoutID.reset();
            d.cluster.layoutID = tag;
        }
    } else if (CollageDesign *design = collageOf(d, kind)) {
        if (id) {
            design->customLayoutID = id;
            // Wall Art keeps its own mount width when a layout is picked here.
            if (kind == ProductKind::collage)
                buyshell::applyLayout(state, *id, kind, studio.customLayouts);
        } else {
            design->customLayoutID.reset();
            design->layoutID = tag;
        }
    } else {
        // Single, print and canvas have no layout, so nothing changes and no clamp is needed.
        return;
    }
    // A new layout can change the number of cells, so the selected cell is clamped against a fresh
    // geometry of the updated designs.
    buyshell::clampSelectedCell(state, DesignGeometry(d, studio).cellCount());
}

void forgetCustomLayout(BuyState &state, ProductKind kind, const DesignStudio &studio)
{
    if (kind == ProductKind::cluster)
        state.designs.cluster.customLayoutID.reset();
    else if (CollageDesign *design = collageOf(state.designs, kind))
        design->customLayoutID.reset();
    // Dropping the custom id returns the design to its preset grid, which can have fewer cells.
    buyshell::clampSelectedCell(state, DesignGeometry(state.designs, studio).cellCount());
}

std::vector<AspectMenuItem> aspectMenuItems()
{
    std::vector<AspectMenuItem> items;
    // Menu order follows the order of the enum's text table.
    for (const auto &[aspect, text] : jsonkit::EnumTexts<FrameAspect>::values)
        items.push_back({ QString::fromUtf8(text), aspect });
    return items;
}

QString sliderCaption(const QString &word, double inches, const AppSettings &settings)
{
    // Example: the word "Gap" and 0.5 inches give "Gap", two blanks, then 0.5 inches in the
    // settings' unit.
    return word + QStringLiteral("  ") + settings.lengthText(inches);
}

QString rowHeading(ProductKind kind)
{
    switch (kind) {
    case ProductKind::collage:
    case ProductKind::artPanel:
    case ProductKind::cluster:
        return QStringLiteral("Layout");
    case ProductKind::single:
        return QStringLiteral("Shape");
    case ProductKind::print:
    case ProductKind::canvas:
        break;
    }
    // Print and canvas fall through to an empty heading.
    return {};
}

std::vector<RowControl> rowControls(const BuyDesigns &designs, const DesignStudio &studio)
{
    const ProductKind kind = designs.currentKind();
    // One geometry is built up front and reused for the lock checks and the cluster's cell count.
    const DesignGeometry geometry(designs, studio);
    std::vector<RowControl> row;
    switch (kind) {
    case ProductKind::single:
        row.push_back(menu(Control::shape, QString(), 170));
        row.push_back(slider(Control::imageSize, QStringLiteral("Image size"), 8, 50, 1, 180));
        row.push_back(slider(Control::mount, QStringLiteral("Mount"), 0, 4, 0.25, 150));
        break;
    case ProductKind::collage:
    case ProductKind::artPanel: {
        const CollageDesign &design = currentCollage(designs);
        row.push_back(menu(Control::layoutMenu, QString(), 150));
        row.push_back(menu(Control::customMenu, QStringLiteral("Custom"), 0));
        // A custom layout fixes the cells. Its row therefore replaces the cells menu and image
        // slider with one overall-size slider, disabled when the layout locks its size.
        if (design.usesCustomLayout()) {
            RowControl overall = slider(Control::overall, QStringLiteral("Overall"), 8, 60, 1, 150);
            overall.enabled = sizeUnlocked(geometry, kind);
            row.push_back(overall);
        } else {
            row.push_back(menu(Control::cellAspect, QStringLiteral("Cells"), 140));
            row.push_back(slider(Control::cellSize, QStringLiteral("Image"), 4, 24, 0.5, 100));
        }
        // Preset grids always keep the gap slider; on a custom layout only Wall Art keeps it.
        if (!design.usesCustomLayout() || kind == ProductKind::artPanel)
            row.push_back(slider(Control::gap, QStringLiteral("Gap"), 0, 2, 0.25, 90));
        // Only the collage gets a Mount slider here; Wall Art's mount is not offered in this row.
        if (kind == ProductKind::collage)
            row.push_back(slider(Control::mount, QStringLiteral("Mount"), 0, 4, 0.25, 90));
        break;
    }
    case ProductKind::cluster:
        row.push_back(menu(Control::layoutMenu, QString(), 160));
        row.push_back(menu(Control::customMenu, QStringLiteral("Custom"), 0));
        if (designs.cluster.usesCustomLayout()) {
            RowControl largest = slider(Control::largestPicture, QStringLiteral("Largest picture"), 4, 60, 1, 150);
            largest.enabled = sizeUnlocked(geometry, kind);
            row.push_back(largest);
        } else {
            row.push_back(menu(Control::shape, QStringLiteral("Shape"), 140));
            row.push_back(slider(Control::largestPicture, QStringLiteral("Largest picture"), 4, 60, 1, 120));
            row.push_back(slider(Control::gap, QStringLiteral("Gap"), 0, 6, 0.5, 90));
        }
        row.push_back(slider(Control::mountAll, QStringLiteral("Mount (all)"), 0, 4, 0.25, 84));
        // The per-frame mount button appears only when there are at least two frames to tell
        // apart.
        if (geometry.cellCount() >= 2)
            row.push_back(menu(Control::frameMounts, QString(), 0));
        break;
    case ProductKind::print:
    case ProductKind::canvas:
        break;
    }
    return row;
}

double sliderValue(const BuyDesigns &designs, const DesignStudio &studio, Control control)
{
    const ProductKind kind = designs.currentKind();
    switch (control) {
    case Control::overall:
        return currentCollage(designs).overallInches;
    case Control::cellSize:
        return currentCollage(designs).cellInches;
    case Control::gap:
        // Gap and mount are shared Control values, so the current kind picks which design's field
        // is read; setSliderValue makes the same choice.
        return kind == ProductKind::cluster ? designs.cluster.gapInches : currentCollage(designs).gapInches;
    case Control::mount:
        // Every kind other than single reads the collage's mount, which rowControls offers only
        // for the collage.
        return kind == ProductKind::single ? designs.single.mountInches : designs.collage.mountInches;
    case Control::imageSize:
        return designs.single.imageInches;
    case Control::largestPicture:
        // This value is not stored; it is measured from the resolved cluster layout.
        return DesignGeometry(designs, studio).clusterLargestPicture();
    case Control::mountAll:
        return designs.cluster.mountInches;
    case Control::layoutMenu:
    case Control::customMenu:
    case Control::cellAspect:
    case Control::shape:
    case Control::frameMounts:
        break;
    }
    // Menu controls have no number and read as 0.
    return 0;
}

void setSliderValue(BuyState &state, const DesignStudio &studio, Control control, double value)
{
    BuyDesigns &d = state.designs;
    const ProductKind kind = d.currentKind();
    // Chosen once for every branch; for any kind other than Wall Art this is the collage design.
    CollageDesign &collage = kind == ProductKind::artPanel ? d.artPanel : d.collage;
    switch (control) {
    case Control::overall:
        collage.overallInches = value;
        return;
    case Control::cellSize:
        collage.cellInches = value;
        return;
    case Control::gap:
        (kind == ProductKind::cluster ? d.cluster.gapInches : collage.gapInches) = value;
        return;
    case Control::mount:
        (kind == ProductKind::single ? d.single.mountInches : d.collage.mountInches) = value;
        return;
    case Control::imageSize:
        d.single.imageInches = value;
        return;
    case Control::largestPicture:
        // Works back from the wanted size to the stored fields; see setClusterLargestPicture.
        designgeometry::setClusterLargestPicture(d, studio, value);
        return;
    case Control::mountAll:
        d.cluster.mountInches = value;
        return;
    case Control::layoutMenu:
    case Control::customMenu:
    case Control::cellAspect:
    case Control::shape:
    case Control::frameMounts:
        // Menu controls have no slider field, so the value is dropped.
        return;
    }
}

FrameAspect aspectValue(const BuyDesigns &designs)
{
    switch (designs.currentKind()) {
    case ProductKind::single:
        return designs.single.aspect;
    case ProductKind::cluster:
        return designs.cluster.eachAspect;
    // Collage, Wall Art, print and canvas all land here and read the current collage's cell
    // aspect.
    default:
        return currentCollage(designs).cellAspect;
    }
}

void setAspectValue(BuyDesigns &designs, FrameAspect aspect)
{
    switch (designs.currentKind()) {
    case ProductKind::single:
        designs.single.aspect = aspect;
        return;
    case ProductKind::cluster:
        designs.cluster.eachAspect = aspect;
        return;
    case ProductKind::collage:
        designs.collage.cellAspect = aspect;
        return;
    case ProductKind::artPanel:
        designs.artPanel.cellAspect = aspect;
        return;
    case ProductKind::print:
    case ProductKind::canvas:
        // Print and canvas have no aspect, so the call changes nothing.
        return;
    }
}

std::vector<CustomMenuItem> customLayoutMenu(ProductKind kind, const CustomLayout *current)
{
    std::vector<CustomMenuItem> items;
    // The kind's enum text is lower-cased to form the title.
    items.push_back({ QStringLiteral("New custom ") + QString::fromUtf8(jsonkit::enumText(kind)).toLower() + QStringLiteral("…"),
        CustomCommand::create });
    // Without a custom layout in use, only the create command is offered; with one, there are four
    // commands.
    if (!current)
        return items;
    items.push_back({ QStringLiteral("Edit “") + current->name + QStringLiteral("”…"), CustomCommand::edit });
    items.push_back({ QStringLiteral("Duplicate “") + current->name + QStringLiteral("”"), CustomCommand::duplicate });
    items.push_back({ QStringLiteral("Delete “") + current->name + QStringLiteral("”"), CustomCommand::remove });
    return items;
}

CustomLayout menuDuplicate(const CustomLayout &source)
{
    // duplicateOf supplies the copy; only its name is changed here.
    CustomLayout copy = buylayouts::duplicateOf(source);
    copy.name = source.name + QStringLiteral(" copy");
    return copy;
}

int frameMountRows(int cellCount)
{
    // Example: 0 cells still gives one row.
    return std::max(cellCount, 1);
}

bool hasOwnFrameMount(const ClusterDesign &design, int index)
{
    // Per-frame mounts are keyed by the index as decimal text, so frame 2 is looked up as "2". An
    // absent map means no frame has a mount of its own.
    return design.cellMounts && design.cellMounts->contains(QString::number(index));
}

} // namespace designcontrols
