/*
 * Maps each sidebar section to its label and symbol name, and a label back to its section.
 */
#include "AppSection.h"

namespace appsection {

QString appSectionLabel(AppSection section)
{
    switch (section) {
    case AppSection::show:
        return QStringLiteral("Show");
    case AppSection::choose:
        return QStringLiteral("Choose");
    case AppSection::buy:
        return QStringLiteral("Buy");
    case AppSection::make:
        return QStringLiteral("Make");
    }
    // Reached only for a value outside the enum; the empty string it returns matches no label.
    return {};
}

QString appSectionSymbol(AppSection section)
{
    switch (section) {
    case AppSection::show:
        return QStringLiteral("play.rectangle.on.rectangle");
    case AppSection::choose:
        return QStringLiteral("checklist");
    case AppSection::buy:
        return QStringLiteral("cart");
    case AppSection::make:
        return QStringLiteral("hammer");
    }
    return {};
}

std::optional<AppSection> appSectionFromText(const QString &text)
{
    // A linear search of the four labels with an exact, case-sensitive compare, so "show" finds
    // nothing.
    for (AppSection section : allAppSections) {
        if (appSectionLabel(section) == text)
            return section;
    }
    return std::nullopt;
}

} // namespace appsection
