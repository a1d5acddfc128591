/*
 * Provides the five built-in mount boards and the strict JSON form of a mount colour. Id, name and
 * fill are required; the keyline is optional and left out when none.
 */
#include "MountColour.h"

namespace mountcolour {

const std::vector<MountColour> &defaultMountColours()
{
    // Built in a static's initialiser, which C++ runs only once even across threads. Each board
    // takes a fresh UUID from the struct's default, so the ids stay fixed for the run.
    static const std::vector<MountColour> colours = [] {
        const auto board = [](const char *name, const char *fill, std::optional<QString> keyline = std::nullopt) {
            MountColour m;
            m.name = QString::fromUtf8(name);
            m.fillHex = QString::fromUtf8(fill);
            m.keylineHex = std::move(keyline);
            return m;
        };
        return std::vector<MountColour> {
            board("Black", "#1A1A1A"),
            board("Black with white keyline", "#1A1A1A", QStringLiteral("#FFFFFF")),
            board("Grey", "#9B9B9B"),
            board("White", "#FAFAFA"),
            board("Cream", "#F2EAD6"),
        };
    }();
    return colours;
}

} // namespace mountcolour

MountColour MountColour::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    MountColour m;
    m.id = r.req<QUuid>("id");
    m.name = r.req<QString>("name");
    m.fillHex = r.req<QString>("fillHex");
    m.keylineHex = r.opt<QString>("keylineHex");
    return m;
}

Json MountColour::toJson() const
{
    return ObjectWriter().put("id", id).put("name", name).put("fillHex", fillHex).put("keylineHex", keylineHex).done();
}
