#pragma once

#include "JsonKit.h"

#include <QString>
#include <QUuid>

#include <optional>

// One intro slide played before the photos.
struct WelcomeSlide
{
    enum class Kind { image, customerName, notice };

    QUuid id = QUuid::createUuid();
    Kind kind = Kind::image;
    std::optional<QString> imageFilename; // in the branding folder, image slides only
    double duration = 6.0; // seconds
    QString name;

    bool operator==(const WelcomeSlide &) const = default;

    // The name as it is when not empty, else the title of the kind.
    QString displayName() const;
    static QString kindTitle(Kind kind);

    // Lenient; an unknown kind text fails.
    static WelcomeSlide fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};

template <> struct jsonkit::EnumTexts<WelcomeSlide::Kind>
{
    static constexpr std::array<std::pair<WelcomeSlide::Kind, const char *>, 3> values { {
        { WelcomeSlide::Kind::image, "image" },
        { WelcomeSlide::Kind::customerName, "customerName" },
        { WelcomeSlide::Kind::notice, "notice" },
    } };
};
