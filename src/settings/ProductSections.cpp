/*
 * Builds the widgets of the Products tab: the category toggles and names, the digital options, the
 * album name, price and cover colours, and one size list for a given settings member. Each control
 * is tied to one AppSettings field through m_binder, which shows the stored value and writes edits
 * back. Each list section pairs a RowList with an add button that appends a fresh entry through
 * m_binder.edit. The RowList asks for the current entry IDs and builds a row only for an ID it has
 * not shown yet. Handlers capture copies of *this, so they do not depend on the ProductSections
 * value that built them.
 */
#include "ProductSections.h"

#include "ColourWell.h"
#include "NumberField.h"
#include "RowList.h"
#include "SettingsEdits.h"
#include "SettingsRows.h"
#include "SettingsText.h"

#include "platform/TextStyle.h"
#include "store/ContentStore.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The system symbol of each category, in category order.
QString categorySymbol(ProductCategory category)
{
    // Every enumerator has a case; the empty string after the switch is only reached for a value
    // outside the enum.
    switch (category) {
    case ProductCategory::framed:
        return QStringLiteral("photo.artframe");
    case ProductCategory::print:
        return QStringLiteral("photo");
    case ProductCategory::canvas:
        return QStringLiteral("rectangle.portrait");
    case ProductCategory::artPanel:
        return QStringLiteral("square.grid.2x2");
    case ProductCategory::album:
        return QStringLiteral("book.closed");
    case ProductCategory::digital:
        return QStringLiteral("arrow.down.doc");
    }
    return {};
}

// Sets the order of the rows in products(); a category left out here gets no row at all.
constexpr std::array<ProductCategory, 6> categories { ProductCategory::framed, ProductCategory::print, ProductCategory::canvas,
    ProductCategory::artPanel, ProductCategory::album, ProductCategory::digital };

} // namespace

ProductSections::ProductSections(const SettingsContext &context)
    : m_context(context)
    , m_binder(context.store)
{
}

QWidget *ProductSections::products() const
{
    // Starts as an empty column; one row per category and the closing caption are added to its
    // layout below.
    QWidget *rows = settingsrows::column({});
    for (ProductCategory category : categories) {
        // The category's JSON text is what enabledProductCategories holds. It also suffixes the
        // object names and is the name field's placeholder, so a blank name shows it.
        const QString key = QString::fromLatin1(jsonkit::enumText(category));
        auto *toggle = new QCheckBox;
        toggle->setObjectName(QStringLiteral("enabled:") + key);
        // The toggle reads on when the key is present in enabledProductCategories, but writes go
        // through setCategoryEnabled with the enum value rather than the key.
        m_binder.bindCheck(toggle,
            { [key](const AppSettings &s) {
                 return std::find(s.enabledProductCategories.begin(), s.enabledProductCategories.end(), key)
                     != s.enabledProductCategories.end();
             },
                [category](AppSettings &s, const bool &on) { settingsedits::setCategoryEnabled(s, category, on); } });
        auto *name = new QLineEdit;
        name->setObjectName(QStringLiteral("name:") + key);
        name->setPlaceholderText(key);
        name->setMaximumWidth(220);
        // Reads and writes the category's name through settingsedits rather than a plain member,
        // keyed by the enum value.
        m_binder.bindText(name,
            { [category](const AppSettings &s) { return settingsedits::categoryName(s, category); },
                [category](AppSettings &s, const QString &text) { settingsedits::setCategoryName(s, category, text); } });
        rows->layout()->addWidget(
            settingsrows::row({ toggle, settingsrows::symbol(categorySymbol(category), 18), name, nullptr }, 10));
    }
    rows->layout()->addWidget(settingsrows::caption(
        QStringLiteral("Choose which product types appear in the Buy designer, and rename them. The default name is "
                       "shown when the field is left blank. At least one must stay on.")));
    return rows;
}

// Shows the raw currencyCode and follows it when the settings change. It is styled as a caption
// inside list rows and as secondary text beside the album price, and never wraps.
QLabel *ProductSections::currencyText(bool caption) const
{
    QLabel *label = caption ? settingsrows::caption(QString()) : settingsrows::secondary(QString());
    label->setWordWrap(false);
    m_binder.bindLabel(label, [](const AppSettings &s) { return s.currencyCode; });
    return label;
}

QWidget *ProductSections::digitalRow(const QUuid &id) const
{
    using List = std::vector<DigitalOption> AppSettings::*;
    // One member pointer shared by the four bindings below; each entryMember addresses one field
    // of the entry whose id matches, not an index, so the row stays on its entry when others are
    // added or removed.
    const List list = &AppSettings::digitalOptions;
    auto *enabled = new QCheckBox;
    enabled->setObjectName(QStringLiteral("enabled"));
    enabled->setAccessibleName(QStringLiteral("On"));
    enabled->setToolTip(QStringLiteral("Show this option on the Buy page"));
    m_binder.bindCheck(enabled, settingsfield::entryMember(list, id, &DigitalOption::enabled));
    auto *name = new QLineEdit;
    name->setObjectName(QStringLiteral("name"));
    name->setPlaceholderText(QStringLiteral("Name"));
    m_binder.bindText(name, settingsfield::entryMember(list, id, &DigitalOption::name));
    auto *perImage = new QCheckBox(QStringLiteral("Per photo"));
    perImage->setObjectName(QStringLiteral("perImage"));
    perImage->setToolTip(QStringLiteral("On: adds one file per photo. Off: a single item (e.g. Slideshow)."));
    m_binder.bindCheck(perImage, settingsfield::entryMember(list, id, &DigitalOption::perImage));
    NumberField *price = NumberField::moneyField();
    price->setObjectName(QStringLiteral("price"));
    price->setPlaceholderText(QStringLiteral("Price"));
    price->setFixedWidth(70);
    m_binder.bindNumber(price, settingsfield::entryMember(list, id, &DigitalOption::price));
    QToolButton *remove = settingsrows::trashButton();
    // Removes every entry with this id. RowList then drops this row on its next refresh and
    // deletes it once idle, because the clicked button that sent the signal lives inside it.
    QObject::connect(remove, &QToolButton::clicked, remove,
        [*this, id] { m_binder.edit([&id](AppSettings &s) { settingsedits::removeEntries(s.digitalOptions, id); }); });

    QWidget *row = settingsrows::row({ enabled, name, perImage, price, currencyText(true), remove }, 8);
    // A switched-off option stays in the list, dimmed.
    auto *opacity = new QGraphicsOpacityEffect(row);
    row->setGraphicsEffect(opacity);
    m_binder.watch(opacity, [*this, opacity, id] {
        const DigitalOption *option = settingsedits::findEntry(m_binder.settings().digitalOptions, id);
        // Disabled option gives 0.5. An enabled option, or one already removed while its row
        // awaits deletion (null), gives 1.0.
        opacity->setOpacity(option && !option->enabled ? 0.5 : 1.0);
    });
    return row;
}

QWidget *ProductSections::digital() const
{
    QLabel *empty = settingsrows::caption(QStringLiteral("Add digital products selectable in the Buy designer."));
    // RowList hides itself when it has no rows, so exactly one of this caption and the list is
    // visible.
    m_binder.bindVisible(empty, [](const AppSettings &s) { return s.digitalOptions.empty(); });
    // The first function gives the IDs in list order; the second is called only for an ID without
    // a row yet, while existing rows are reused and moved.
    auto *rows = new RowList(
        m_binder, [*this] { return settingsedits::entryIDs(m_binder.settings().digitalOptions); },
        [*this](const QUuid &id) { return digitalRow(id); });
    QPushButton *add = settingsrows::addButton(QStringLiteral("Add digital option"));
    QObject::connect(add, &QPushButton::clicked, add,
        [*this] { m_binder.edit([](AppSettings &s) { s.digitalOptions.push_back(settingsedits::newDigitalOption()); }); });
    return settingsrows::column({ empty, rows, settingsrows::row({ add, nullptr }),
        settingsrows::caption(QStringLiteral("“Per photo” options add a Digital File line for each chosen photo. "
                                             "Others (e.g. Slideshow, low-res files) add a single line.")) });
}

QWidget *ProductSections::albumColourRow(const QUuid &id) const
{
    using List = std::vector<AlbumColour> AppSettings::*;
    const List list = &AppSettings::albumColours;
    auto *well = new ColourWell;
    // The colour well edits the entry's hex field by id, like the name beside it.
    m_binder.bindColour(well, settingsfield::entryMember(list, id, &AlbumColour::hex));
    auto *name = new QLineEdit;
    name->setObjectName(QStringLiteral("name"));
    name->setPlaceholderText(QStringLiteral("Name"));
    m_binder.bindText(name, settingsfield::entryMember(list, id, &AlbumColour::name));
    QToolButton *remove = settingsrows::trashButton();
    QObject::connect(remove, &QToolButton::clicked, remove,
        [*this, id] { m_binder.edit([&id](AppSettings &s) { settingsedits::removeEntries(s.albumColours, id); }); });
    return settingsrows::row({ well, name, remove }, 8);
}

QWidget *ProductSections::album() const
{
    auto *name = new QLineEdit;
    name->setObjectName(QStringLiteral("albumName"));
    name->setPlaceholderText(QStringLiteral("Go Book"));
    name->setFixedWidth(160);
    // A top-level field, so settingsMember rather than entryMember.
    m_binder.bindText(name, settingsfield::settingsMember(&AppSettings::albumName));
    NumberField *price = NumberField::moneyField();
    price->setObjectName(QStringLiteral("albumPrice"));
    price->setPlaceholderText(QStringLiteral("0"));
    price->setFixedWidth(70);
    m_binder.bindNumber(price, settingsfield::settingsMember(&AppSettings::albumPrice));

    auto *colours = new RowList(
        m_binder, [*this] { return settingsedits::entryIDs(m_binder.settings().albumColours); },
        [*this](const QUuid &id) { return albumColourRow(id); });
    QPushButton *add = settingsrows::addButton(QStringLiteral("Add cover colour"));
    QObject::connect(add, &QPushButton::clicked, add,
        [*this] { m_binder.edit([](AppSettings &s) { s.albumColours.push_back(settingsedits::newAlbumColour()); }); });
    return settingsrows::column({ settingsrows::labelledRow(QStringLiteral("Album name"), name),
        settingsrows::labelledRow(QStringLiteral("Price"), settingsrows::row({ price, currencyText(false) })), colours,
        settingsrows::row({ add, nullptr }),
        settingsrows::caption(
            QStringLiteral("Cover material colours selectable for the box and spine in the Buy album designer.")) });
}

QWidget *ProductSections::sizeRow(std::vector<SizePreset> AppSettings::*list, const QUuid &id) const
{
    // Builds one number field for a length member of the entry. The stored members are in inches;
    // the field goes through settingsfield::lengthField, and the label beside the fields names the
    // current s.units.
    const auto lengthEdit = [*this, list, &id](const QString &placeholder, double SizePreset::*member) {
        NumberField *field = NumberField::localeField();
        field->setObjectName(placeholder);
        field->setPlaceholderText(placeholder);
        field->setFixedWidth(56);
        m_binder.bindNumber(field, settingsfield::lengthField(settingsfield::entryMember(list, id, member)));
        return field;
    };
    QLabel *unit = settingsrows::secondary(QString());
    m_binder.bindLabel(unit, [](const AppSettings &s) { return settingstext::unitText(s.units); });
    QToolButton *remove = settingsrows::trashButton();
    QObject::connect(remove, &QToolButton::clicked, remove,
        [*this, list, id] { m_binder.edit([&](AppSettings &s) { settingsedits::removeEntries(s.*list, id); }); });
    return settingsrows::row(
        { lengthEdit(QStringLiteral("W"), &SizePreset::widthInches), settingsrows::secondary(QStringLiteral("×")),
            lengthEdit(QStringLiteral("H"), &SizePreset::heightInches), unit, nullptr, remove },
        6);
}

QWidget *ProductSections::sizeList(std::vector<SizePreset> AppSettings::*list) const
{
    QLabel *empty = settingsrows::caption(QStringLiteral("Add standard sizes (inches) selectable in the Buy designer."));
    // Visible only while the chosen vector is empty; the list hides itself then.
    m_binder.bindVisible(empty, [list](const AppSettings &s) { return (s.*list).empty(); });
    auto *rows = new RowList(
        m_binder, [*this, list] { return settingsedits::entryIDs(m_binder.settings().*list); },
        [*this, list](const QUuid &id) { return sizeRow(list, id); });
    QPushButton *add = settingsrows::addButton(QStringLiteral("Add size"));
    QObject::connect(add, &QPushButton::clicked, add,
        [*this, list] { m_binder.edit([list](AppSettings &s) { (s.*list).push_back(settingsedits::newSizePreset()); }); });
    return settingsrows::column({ empty, rows, settingsrows::row({ add, nullptr }) });
}
