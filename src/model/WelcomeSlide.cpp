/*
 * Gives a welcome slide its shown title, and reads and writes it as JSON. Reading fills any absent
 * field with a default: a fresh id, an image slide, six seconds and an empty name.
 */
#include "WelcomeSlide.h"

QString WelcomeSlide::kindTitle(Kind kind)
{
    switch (kind) {
    case Kind::image:
        return QStringLiteral("Image slide");
    case Kind::customerName:
        return QStringLiteral("Customer's name");
    case Kind::notice:
        return QStringLiteral("\u201CNo photography\u201D notice");
    }
    // Reached only for a value outside the three kinds, which then gets an empty title.
    return {};
}

QString WelcomeSlide::displayName() const
{
    return name.isEmpty() ? kindTitle(kind) : name;
}

WelcomeSlide WelcomeSlide::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    WelcomeSlide s;
    s.id = r.getOr<QUuid>("id", [] { return QUuid::createUuid(); });
    s.kind = r.get<Kind>("kind", Kind::image);
    s.imageFilename = r.opt<QString>("imageFilename");
    s.duration = r.get<double>("duration", 6.0);
    s.name = r.get<QString>("name", {});
    return s;
}

Json WelcomeSlide::toJson() const
{
    return ObjectWriter()
        .put("id", id)
        .put("kind", kind)
        .put("imageFilename", imageFilename)
        .put("duration", duration)
        .put("name", name)
        .done();
}
