/*
 * Holds the Buy screen's designs and decides which of them the controls edit. currentKind turns
 * the category into a product kind, and currentFlat picks the canvas design or the print design.
 * framedField picks a field of the single, collage or cluster design for the active framed kind.
 * When the kind is not framed, the getters return nullopt, false or 0 and the setters do nothing.
 * The mount mode is not stored: it is read from the mount's width and its doubleMount flag.
 */
#include "BuyDesigns.h"

FlatDesign BuyDesigns::canvasStart()
{
    FlatDesign d;
    // A new canvas starts at 20 × 20 inches.
    d.widthInches = 20;
    d.heightInches = 20;
    return d;
}

CollageDesign BuyDesigns::artPanelStart()
{
    CollageDesign d;
    // Art panels start with no mount and a quarter-inch gap.
    d.mountInches = 0;
    d.gapInches = 0.25;
    return d;
}

ProductKind BuyDesigns::currentKind() const
{
    // Only Framed returns its stored kind; Print, Album and Digital all fall through to print.
    switch (category) {
    case ProductCategory::framed:
        return framedKind;
    case ProductCategory::canvas:
        return ProductKind::canvas;
    case ProductCategory::artPanel:
        return ProductKind::artPanel;
    case ProductCategory::print:
    case ProductCategory::album:
    case ProductCategory::digital:
        break;
    }
    return ProductKind::print;
}

const FlatDesign &BuyDesigns::currentFlat() const
{
    // Every category except Canvas, Album and Digital included, shares the print design.
    return category == ProductCategory::canvas ? canvasDesign : printDesign;
}

FlatDesign &BuyDesigns::currentFlat()
{
    return category == ProductCategory::canvas ? canvasDesign : printDesign;
}

namespace {

// The field of the active framed design, or null for the other kinds.
template <typename Self, typename Pick> auto *framedField(Self &self, Pick pick)
{
    using Field = std::remove_pointer_t<decltype(pick(self.single))>;
    // The return type comes from the single design's field, so all three framed designs need a
    // field of that same type.
    switch (self.currentKind()) {
    case ProductKind::single:
        return pick(self.single);
    case ProductKind::collage:
        return pick(self.collage);
    case ProductKind::cluster:
        return pick(self.cluster);
    default:
        return static_cast<Field *>(nullptr);
    }
}

auto uuidPicker(BuyDesigns::FramedField field)
{
    // Picks the frame id or the mount colour id of whichever design it is given.
    return [field](auto &design) { return field == BuyDesigns::FramedField::frameID ? &design.frameID : &design.mountColourID; };
}

} // namespace

std::optional<QUuid> BuyDesigns::framedUUID(FramedField field) const
{
    const auto *value = framedField(*this, uuidPicker(field));
    // A null field, meaning a kind that is not framed, reads as nullopt.
    return value ? *value : std::nullopt;
}

void BuyDesigns::setFramedUUID(FramedField field, const std::optional<QUuid> &id)
{
    if (auto *value = framedField(*this, uuidPicker(field)))
        *value = id;
}

bool BuyDesigns::doubleMount() const
{
    const auto *value = framedField(*this, [](auto &d) { return &d.doubleMount; });
    return value && *value;
}

void BuyDesigns::setDoubleMount(bool on)
{
    if (auto *value = framedField(*this, [](auto &d) { return &d.doubleMount; }))
        *value = on;
}

double BuyDesigns::mountInches() const
{
    const auto *value = framedField(*this, [](auto &d) { return &d.mountInches; });
    return value ? *value : 0.0;
}

void BuyDesigns::setMountInches(double inches)
{
    if (auto *value = framedField(*this, [](auto &d) { return &d.mountInches; }))
        *value = inches;
}

BuyDesigns::MountMode BuyDesigns::mountMode() const
{
    // !(x > 0) treats zero, negative and NaN widths all as no mount.
    if (!(mountInches() > 0))
        return MountMode::none;
    return doubleMount() ? MountMode::doubled : MountMode::single;
}

void BuyDesigns::setMountMode(MountMode mode)
{
    // A new mount mode drops a cluster's per-frame mounts, so every frame takes the shared one.
    if (currentKind() == ProductKind::cluster)
        cluster.cellMounts.reset();
    if (mode == MountMode::none) {
        setMountInches(0);
        setDoubleMount(false);
        return;
    }
    // An existing mount width is kept; the default width is set only when there was no mount.
    if (!(mountInches() > 0))
        setMountInches(defaultMountInches);
    setDoubleMount(mode == MountMode::doubled);
}
