#pragma once

#include "model/WelcomeSlide.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <vector>

// One slide played before the photos, made fresh for every show.
struct IntroSlide
{
    enum class Kind { image, name, notice };

    QUuid id = QUuid::createUuid();
    Kind kind = Kind::notice;
    std::optional<QUrl> imageUrl; // image slides: the picture, none when the slide has no file
    QString name; // name slides: the customer's name
    double duration = 6.0; // seconds held; the sequence holds at least 0.1

    bool operator==(const IntroSlide &) const = default;

    // The show's intro slides from the studio's welcome slides: image slides
    // take their file from brandingFolder, name slides show customerName
    // (never the slide's own name), durations are kept as they are.
    static std::vector<IntroSlide> fromWelcomeSlides(
        const std::vector<WelcomeSlide> &slides, const QString &customerName, const QString &brandingFolder);

    // Seconds of intro the music plans for: 0 without slides, else the sum
    // of (duration + dissolve) over the slides plus 1 second.
    static double musicLength(const std::vector<IntroSlide> &intro, double dissolve);
};
