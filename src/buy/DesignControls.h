#pragma once

#include "BuyState.h"
#include "DesignStudio.h"

#include "model/AppSettings.h"
#include "model/CustomLayout.h"
#include "model/FrameRatios.h"
#include "model/GridLayout.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

// The rules behind the Buy screen's design controls: the Layout menus and
// their tags, the aspect menus, the sliders of each kind's row with their
// ranges and lock state, the "Custom" layout menu, and the cluster's own
// mount per frame. The widgets only show what these give and write through
// them.
namespace designcontrols {

// One entry of a Layout menu; a divider has no title and no tag.
struct LayoutMenuItem
{
    QString title;
    QString tag;
    bool divider = false;

    bool operator==(const LayoutMenuItem &) const = default;
};

// The preset table of kind's Layout menu: the cluster's presets for a
// cluster, the collage presets otherwise.
const std::vector<GridLayout> &presetsFor(ProductKind kind);
// The presets in table order, then, when there are any, a divider and the
// custom layouts of kind in stored order.
std::vector<LayoutMenuItem> layoutMenuItems(
    const std::vector<GridLayout> &presets, ProductKind kind, const std::vector<CustomLayout> &layouts);

// "custom:" and the id in upper-case 8-4-4-4-12 text.
QString customTag(const QUuid &id);
// The id of a "custom:" tag followed by exactly a UUID in 8-4-4-4-12 text
// (either letter case); none for anything else.
std::optional<QUuid> customTagID(const QString &tag);
// The tag of the entry kind's design uses; empty for kinds without a layout.
QString layoutTag(const BuyDesigns &designs, ProductKind kind);
// Puts kind's design on the picked entry: a custom layout (applied for the
// collage and the cluster, not for Wall Art) or, for any other text, the
// preset id as it stands. Clamps the selected cell afterwards.
void selectLayoutTag(BuyState &state, ProductKind kind, const QString &tag, const DesignStudio &studio);
// After a custom layout was deleted: kind's design goes back to its grid
// preset, keeping its mounts and photos, and the selected cell is clamped.
void forgetCustomLayout(BuyState &state, ProductKind kind, const DesignStudio &studio);

struct AspectMenuItem
{
    QString title;
    FrameAspect aspect;
};
// The five picture aspects in their declared order.
std::vector<AspectMenuItem> aspectMenuItems();

// A slider's caption: its word, two blanks and the length in the studio's unit.
QString sliderCaption(const QString &word, double inches, const AppSettings &settings);

// The controls of a design row, in row order.
enum class Control {
    layoutMenu,
    customMenu,
    overall, // collage, Wall Art on a custom layout
    cellAspect, // "Cells" menu
    cellSize, // "Image"
    gap,
    mount,
    shape, // single: "Shape" menu (unlabelled); cluster: "Shape" menu
    imageSize, // single: "Image size"
    largestPicture, // cluster
    mountAll, // cluster: "Mount (all)"
    frameMounts, // cluster: the per-frame mount button
};

// How one control of a row is shown. Sliders carry their range, step and
// width; menus their largest width.
struct RowControl
{
    Control control;
    QString word; // slider caption word or menu label; empty when none is shown
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    int width = 0;
    bool enabled = true;

    bool isSlider() const;
};

// "Layout" for collage, Wall Art and cluster, "Shape" for the single
// picture; empty for the other kinds, which have no row.
QString rowHeading(ProductKind kind);
// The controls of the current kind's row.
std::vector<RowControl> rowControls(const BuyDesigns &designs, const DesignStudio &studio);
// The design field a slider shows.
double sliderValue(const BuyDesigns &designs, const DesignStudio &studio, Control control);
// Writes a slider's value into the current kind's design.
void setSliderValue(BuyState &state, const DesignStudio &studio, Control control, double value);
// The aspect a "Cells" or "Shape" menu shows, and writing it.
FrameAspect aspectValue(const BuyDesigns &designs);
void setAspectValue(BuyDesigns &designs, FrameAspect aspect);

// The "Custom" menu's commands.
enum class CustomCommand { create, edit, duplicate, remove };
struct CustomMenuItem
{
    QString title;
    CustomCommand command;
};
// "New custom <kind>…", and with a custom layout in use its edit, duplicate
// and delete commands named after it.
std::vector<CustomMenuItem> customLayoutMenu(ProductKind kind, const CustomLayout *current);
// The "Custom" menu's copy: new ids, named after the source with " copy".
CustomLayout menuDuplicate(const CustomLayout &source);

// Rows of the per-frame mount popover: one per frame, at least one.
int frameMountRows(int cellCount);
// Whether frame index has a mount width of its own to reset.
bool hasOwnFrameMount(const ClusterDesign &design, int index);

} // namespace designcontrols
