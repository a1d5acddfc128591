/*
 * Turns the studio's welcome slides into fresh intro slides, one for each slide and in the same
 * order, and computes how many seconds of music the intro needs.
 */
#include "IntroSlide.h"

#include "model/FileNames.h"

std::vector<IntroSlide> IntroSlide::fromWelcomeSlides(
    const std::vector<WelcomeSlide> &slides, const QString &customerName, const QString &brandingFolder)
{
    std::vector<IntroSlide> intro;
    intro.reserve(slides.size());
    for (const WelcomeSlide &slide : slides) {
        IntroSlide out;
        out.duration = slide.duration;
        switch (slide.kind) {
        case WelcomeSlide::Kind::image:
            out.kind = Kind::image;
            // A name that is not one plain file name names no file: the notice shows instead.
            if (slide.imageFilename) {
                const auto path = filenames::filePathInFolder(brandingFolder, *slide.imageFilename);
                // If the name does not resolve, imageUrl holds an empty QUrl. A slide with no file
                // name keeps nullopt instead.
                out.imageUrl = path ? QUrl::fromLocalFile(*path) : QUrl();
            }
            break;
        case WelcomeSlide::Kind::customerName:
            out.kind = Kind::name;
            out.name = customerName;
            break;
        case WelcomeSlide::Kind::notice:
            out.kind = Kind::notice;
            break;
        }
        intro.push_back(std::move(out));
    }
    return intro;
}

double IntroSlide::musicLength(const std::vector<IntroSlide> &intro, double dissolve)
{
    if (intro.empty())
        return 0;
    // For example, two 6 s slides with a 1.5 s dissolve give 1 + 7.5 + 7.5 = 16 seconds.
    double total = 1.0;
    for (const IntroSlide &slide : intro)
        total += slide.duration + dissolve;
    return total;
}
