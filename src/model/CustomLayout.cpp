/*
 * Gives custom layouts a guarded canvas aspect and a lenient JSON form. Every key falls back to
 * the struct's default when absent, so a partial layout still loads. toJson always writes all
 * eleven keys.
 */
#include "CustomLayout.h"

#include <cmath>

double CustomLayout::canvasAspect() const
{
    // Checked first so a zero height is never divided by, even when aspectW is also 0.
    if (aspectH == 0)
        return 1;
    const double r = aspectW / aspectH;
    // For example 3 by 2 gives 1.5, while 1 by 40 gives 0.025, which is raised to 0.05.
    return std::isnan(r) || r < 0.05 ? 0.05 : r;
}

CustomLayout CustomLayout::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    CustomLayout l;
    // A missing id gets a fresh random one on each read, so the same id-less JSON never yields a
    // stable id.
    l.id = r.getOr<QUuid>("id", [] { return QUuid::createUuid(); });
    l.name = r.get<QString>("name", QStringLiteral("Untitled"));
    l.kind = r.get<ProductKind>("kind", ProductKind::collage);
    l.aspectW = r.get<double>("aspectW", 1);
    l.aspectH = r.get<double>("aspectH", 1);
    l.cells = r.get<std::vector<LayoutCell>>("cells", {});
    l.lockSize = r.get<bool>("lockSize", false);
    l.lockedWidthInches = r.get<double>("lockedWidthInches", 30);
    l.lockedHeightInches = r.get<double>("lockedHeightInches", 20);
    l.transparentBackground = r.get<bool>("transparentBackground", false);
    l.defaultMountInches = r.get<double>("defaultMountInches", 1.5);
    return l;
}

Json CustomLayout::toJson() const
{
    return ObjectWriter()
        .put("id", id)
        .put("name", name)
        .put("kind", kind)
        .put("aspectW", aspectW)
        .put("aspectH", aspectH)
        .put("cells", cells)
        .put("lockSize", lockSize)
        .put("lockedWidthInches", lockedWidthInches)
        .put("lockedHeightInches", lockedHeightInches)
        .put("transparentBackground", transparentBackground)
        .put("defaultMountInches", defaultMountInches)
        .done();
}
