/*
 * Returns the Choose section's fixed texts. Those that take a count change wording at a threshold:
 * one photo for removal, two photos for comparing.
 */
#include "ChooseTexts.h"

QString choosetexts::removalMessage(qsizetype count)
{
    // Only exactly one takes the singular wording; any other count fills the plural form.
    if (count == 1)
        return QStringLiteral("Remove this photo from the folio?");
    return QStringLiteral("Remove %1 photos from the folio?").arg(count);
}

QString choosetexts::removalInformativeText()
{
    return QStringLiteral("They'll be removed from Choose, Show and the cart. Your original files are not deleted.");
}

QString choosetexts::compareBarText(qsizetype count)
{
    // With 0 or 1 selected, the bar prompts for another photo instead of showing a count.
    if (count >= 2)
        return QStringLiteral("Comparing %1").arg(count);
    return QStringLiteral("Ctrl-click one more to compare");
}

QString choosetexts::cellToolTip()
{
    return QStringLiteral("Click a photo (1), Ctrl-click to add more (2, 3…), shift-click for a range. "
                          "1/2/3 bucket · F ♥ · Q quick-tag. Double-click to review/compare · "
                          "right-click for bucket/tags");
}

QString choosetexts::menuText(QString name)
{
    // The name is taken by value, so replace edits the copy: "R&D" becomes "R&&D", which the menu
    // displays as "R&D".
    return name.replace(u'&', QStringLiteral("&&"));
}
