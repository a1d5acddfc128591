/*
 * Maps each settings section to its tab and header title through one table, and lists a tab's
 * sections by filtering that table. Lookups index the table by the section's enum value, so the
 * rows must stay in the same order as the SettingsSection enumerators. The table's row order is
 * also the order a tab shows its sections in, which settingsSections keeps by walking the rows
 * from first to last.
 */
#include "SettingsSection.h"

#include <array>

namespace {

// One row of the table: a section, the tab that lists it, and its header title as a UTF-8 literal.
struct SectionEntry
{
    SettingsSection section;
    SettingsTab tab;
    const char *title;
};

// Every section in pane order: a tab's sections are its entries in this order.
constexpr std::array<SectionEntry, 23> sectionTable { {
    { SettingsSection::products, SettingsTab::products, "Products on Buy" },
    { SettingsSection::frames, SettingsTab::products, "Frames" },
    { SettingsSection::mounts, SettingsTab::products, "Mount colours" },
    { SettingsSection::digital, SettingsTab::products, "Digital options (Buy)" },
    { SettingsSection::album, SettingsTab::products, "Album (Buy)" },
    { SettingsSection::printSizes, SettingsTab::products, "Print sizes" },
    { SettingsSection::canvasSizes, SettingsTab::products, "Canvas / Block sizes" },
    { SettingsSection::rooms, SettingsTab::rooms, "Room images" },
    { SettingsSection::pricing, SettingsTab::pricing, "Pricing" },
    { SettingsSection::collections, SettingsTab::pricing, "Collections" },
    { SettingsSection::orderPDF, SettingsTab::pricing, "Order PDF" },
    { SettingsSection::units, SettingsTab::display, "Measurements" },
    { SettingsSection::slideshow, SettingsTab::display, "Slideshow" },
    { SettingsSection::welcomeSlides, SettingsTab::display, "Welcome slides" },
    { SettingsSection::folios, SettingsTab::display, "Folios" },
    { SettingsSection::compare, SettingsTab::display, "Review screen (Compare)" },
    { SettingsSection::music, SettingsTab::display, "Music" },
    { SettingsSection::tags, SettingsTab::display, "Tags (Choose)" },
    { SettingsSection::import, SettingsTab::display, "Import" },
    { SettingsSection::library, SettingsTab::display, "Library" },
    { SettingsSection::account, SettingsTab::account, "Account" },
    { SettingsSection::sync, SettingsTab::account, "Settings sync" },
    { SettingsSection::feedback, SettingsTab::account, "Send feedback" },
} };

// Reads by position: the section's enum value is its row index, so row n must hold the nth
// enumerator; for example, SettingsSection::rooms is 7 and reads row 7, "Room images".
const SectionEntry &entryOf(SettingsSection section)
{
    return sectionTable[static_cast<std::size_t>(section)];
}

} // namespace

namespace settingssection {

QString settingsSectionTitle(SettingsSection section)
{
    // The title is converted from the table's UTF-8 bytes on each call.
    return QString::fromUtf8(entryOf(section).title);
}

SettingsTab settingsSectionTab(SettingsSection section)
{
    return entryOf(section).tab;
}

QString settingsSectionAnchor(SettingsSection section)
{
    // Only welcomeSlides returns an anchor; every other section gets an empty string, which
    // anchorView treats as having no anchor.
    return section == SettingsSection::welcomeSlides ? introSlidesAnchor : QString();
}

// Walks every row in table order, so a tab's sections come back in pane order; for example,
// pricing gives pricing, collections, orderPDF, and rooms gives its single section.
std::vector<SettingsSection> settingsSections(SettingsTab tab)
{
    std::vector<SettingsSection> sections;
    for (const SectionEntry &entry : sectionTable) {
        if (entry.tab == tab)
            sections.push_back(entry.section);
    }
    return sections;
}

} // namespace settingssection
