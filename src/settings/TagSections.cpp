/*
 * Builds the Tags section: a hint shown only while there are no tags, a row list with one editable
 * row per tag id, an add button and a closing caption. Every control reads and writes the settings
 * through the binder made from the context's store, so edits land in the settings and watched
 * controls refresh when they change. The row list asks for the current ids and calls tagRow for
 * each one. Handlers capture a copy of this small value, not a pointer to it.
 */
#include "TagSections.h"

#include "ColourWell.h"
#include "RowList.h"
#include "SettingsEdits.h"
#include "SettingsRows.h"

#include "platform/Palette.h"
#include "store/ContentStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TagSections::TagSections(const SettingsContext &context)
    : m_context(context)
    , m_binder(context.store)
{
}

QWidget *TagSections::tagRow(const QUuid &id) const
{
    auto *well = new ColourWell;
    well->setObjectName(QStringLiteral("colour"));
    well->setFixedWidth(44);
    // If the id no longer matches a tag, the getter shows blue as well, and the setter does
    // nothing, so a row left behind after a removal cannot bring the tag back.
    m_binder.bindColour(well,
        { [id](const AppSettings &s) {
             const TagDef *tag = settingsedits::findEntry(s.tags, id);
             // A tag without a colour shows blue in its well (it stores none).
             return tag && tag->colorHex ? *tag->colorHex : palette::blue().name();
         },
            [id](AppSettings &s, const QString &hex) {
                if (TagDef *tag = settingsedits::findEntry(s.tags, id))
                    tag->colorHex = hex;
            } });

    auto *name = new QLineEdit;
    name->setObjectName(QStringLiteral("name"));
    name->setPlaceholderText(QStringLiteral("Name"));
    m_binder.bindText(name, settingsfield::entryMember(&AppSettings::tags, id, &TagDef::name));

    // The key field always shows the key as stored: what is typed is cut to
    // its first character and lower-cased at once.
    auto *key = new QLineEdit;
    key->setObjectName(QStringLiteral("key"));
    key->setPlaceholderText(QStringLiteral("k"));
    key->setFixedWidth(38);
    key->setAlignment(Qt::AlignCenter);
    const SettingsField<QString> keyField = settingsfield::entryMember(&AppSettings::tags, id, &TagDef::key);
    // This keeps the field in step with changes made elsewhere. Comparing first avoids resetting
    // the text, and with it the cursor, when the field already matches.
    m_binder.watch(key, [*this, key, keyField] {
        const QString stored = keyField.get(m_binder.settings());
        if (key->text() != stored)
            key->setText(stored);
    });
    // textEdited fires only for user typing, not for the setText below, so writing the stored key
    // back cannot loop. The field is then overwritten with the stored value whenever that differs
    // from what was typed.
    QObject::connect(key, &QLineEdit::textEdited, key, [*this, key, keyField](const QString &text) {
        m_binder.edit([&](AppSettings &s) { keyField.set(s, settingsedits::tagKeyFromText(text)); });
        const QString stored = keyField.get(m_binder.settings());
        if (key->text() != stored)
            key->setText(stored);
    });

    QToolButton *remove = settingsrows::trashButton();
    // Removal goes through removeEntries with this id. The row itself is not touched here.
    QObject::connect(remove, &QToolButton::clicked, remove,
        [*this, id] { m_binder.edit([&id](AppSettings &s) { settingsedits::removeEntries(s.tags, id); }); });
    QLabel *keyTitle = settingsrows::caption(QStringLiteral("Key"));
    keyTitle->setWordWrap(false);
    return settingsrows::row({ well, name, keyTitle, key, remove }, 8);
}

QWidget *TagSections::tags() const
{
    QLabel *empty
        = settingsrows::caption(QStringLiteral("Add tags with a single-key shortcut to apply them in the Choose reviewer."));
    // The hint is visible only while the tag list is empty.
    m_binder.bindVisible(empty, [](const AppSettings &s) { return s.tags.empty(); });
    // The id provider and row factory each capture a copy of this TagSections.
    auto *rows = new RowList(
        m_binder, [*this] { return settingsedits::entryIDs(m_binder.settings().tags); },
        [*this](const QUuid &id) { return tagRow(id); });
    QPushButton *add = settingsrows::addButton(QStringLiteral("Add tag"));
    QObject::connect(add, &QPushButton::clicked, add,
        [*this] { m_binder.edit([](AppSettings &s) { s.tags.push_back(settingsedits::newTagDef()); }); });
    return settingsrows::column({ empty, rows, settingsrows::row({ add, nullptr }),
        settingsrows::caption(
            QStringLiteral("In the Choose reviewer, press a tag's key to apply/remove it. Avoid 1, 2, 3 and F (reserved).")) });
}
