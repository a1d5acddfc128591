#pragma once

#include <QString>

#include <optional>

// Display name and moulding width read from a frame swatch's file name.
struct SwatchName
{
    QString name;
    std::optional<double> widthInches;

    bool operator==(const SwatchName &) const = default;
};

namespace swatchname {

// base is the file name without its extension. The width is the last
// "_<number><unit>" in it (mm, cm or in, any case, optional white space
// before the unit, no letter after it); the name is what stands before that,
// trimmed of " _-", or the whole base when nothing is left.
SwatchName parseSwatchName(const QString &base);

} // namespace swatchname
