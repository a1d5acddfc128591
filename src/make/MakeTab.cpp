/*
 * Maps each Make tab to its button text, symbol name and header description, and maps a button
 * text back to its tab.
 */
#include "MakeTab.h"

namespace maketab {

QString makeTabText(MakeTab tab)
{
    // Every tab that is not files gets the slideshow strings. With the enum's two values, this
    // covers both.
    return tab == MakeTab::files ? QStringLiteral("Export files") : QStringLiteral("Export slideshow");
}

QString makeTabSymbol(MakeTab tab)
{
    return tab == MakeTab::files ? QStringLiteral("shippingbox.fill") : QStringLiteral("film.fill");
}

QString makeTabDescription(MakeTab tab)
{
    return tab == MakeTab::files ? QStringLiteral("Organise this order's files into a tidy folder after a sale.")
                                 : QStringLiteral("Export the Show as a video to send or share with the client.");
}

std::optional<MakeTab> makeTabFromText(const QString &text)
{
    // Matching is an exact, case-sensitive comparison with makeTabText, so only the button texts
    // themselves map back to a tab.
    for (const MakeTab tab : allMakeTabs) {
        if (makeTabText(tab) == text)
            return tab;
    }
    return std::nullopt;
}

} // namespace maketab
