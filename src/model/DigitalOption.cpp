/*
 * Builds the built-in digital options and converts an option to and from JSON. Reading is lenient,
 * and every key falls back to its default when absent.
 */
#include "DigitalOption.h"

namespace digitaloption {

const std::vector<DigitalOption> &defaultDigitalOptions()
{
    static const std::vector<DigitalOption> options = [] {
        // Only the name and perImage are set, so each built-in option keeps the struct defaults:
        // price 0, enabled, and its own random id.
        const auto option = [](const char *name, bool perImage) {
            DigitalOption o;
            o.name = QString::fromUtf8(name);
            o.perImage = perImage;
            return o;
        };
        return std::vector<DigitalOption> { option("Digital File", true), option("Slideshow", false),
            option("Low-res files", true) };
    }();
    return options;
}

} // namespace digitaloption

DigitalOption DigitalOption::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    DigitalOption o;
    // A missing id gets a fresh random one on every read.
    o.id = r.getOr<QUuid>("id", [] { return QUuid::createUuid(); });
    o.name = r.get<QString>("name", {});
    o.perImage = r.get<bool>("perImage", false);
    o.price = r.get<double>("price", 0);
    o.enabled = r.get<bool>("enabled", true);
    return o;
}

Json DigitalOption::toJson() const
{
    return ObjectWriter()
        .put("id", id)
        .put("name", name)
        .put("perImage", perImage)
        .put("price", price)
        .put("enabled", enabled)
        .done();
}
