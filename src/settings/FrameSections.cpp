/*
 * Builds the Products tab's Frames and Mount colours sections as widgets wired to the store
 * through a SettingsBinder. Mount colours live in the settings and are edited through binder
 * fields keyed by entry id. Frames live in the ContentStore: they are watched on the binder's
 * frames source, and width edits, removal and import are store calls. Each section's RowList reads
 * the current entry ids and builds one row per id through mountRow or frameRow. Handlers capture
 * copies of this value, or the store by reference, so the store must outlive the rows.
 */
#include "FrameSections.h"

#include "ColourWell.h"
#include "NumberField.h"
#include "RefusedFilesAlert.h"
#include "RowList.h"
#include "SettingsEdits.h"
#include "SettingsRows.h"
#include "SettingsText.h"

#include "platform/Dialogs.h"
#include "store/ContentStore.h"
#include "store/StoragePaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const FrameStyle *findFrame(const ContentStore &store, const QUuid &id)
{
    // Gives null when no frame has this id, as after its removal; every caller checks for that.
    return settingsedits::findEntry(store.frames(), id);
}

// A pop-up value for an optional id: empty text for none.
QVariant idValue(const std::optional<QUuid> &id)
{
    // No id gives the empty text that the "First in list" item carries, so a missing default
    // selects that item.
    return id ? jsonkit::uuidText(*id) : QString();
}

std::optional<QUuid> idFromValue(const QVariant &value)
{
    // Reads the id back from the chosen item's text, the reverse of idValue.
    return jsonkit::uuidFromText(value.toString());
}

} // namespace

FrameSections::FrameSections(const SettingsContext &context, PictureLoader &pictures)
    : m_context(context)
    , m_pictures(&pictures)
    , m_binder(context.store)
{
}

// Each control edits the mount colour with this id, so a row stays bound to its own entry while
// others are added or removed.
QWidget *FrameSections::mountRow(const QUuid &id) const
{
    using List = std::vector<MountColour> AppSettings::*;
    const List list = &AppSettings::mountColours;
    auto *well = new ColourWell;
    m_binder.bindColour(well, settingsfield::entryMember(list, id, &MountColour::fillHex));
    auto *name = new QLineEdit;
    name->setObjectName(QStringLiteral("name"));
    name->setPlaceholderText(QStringLiteral("Name"));
    m_binder.bindText(name, settingsfield::entryMember(list, id, &MountColour::name));
    auto *keyline = new QCheckBox(QStringLiteral("Keyline"));
    keyline->setObjectName(QStringLiteral("keyline"));
    keyline->setToolTip(QStringLiteral("Adds a thin white keyline at the opening"));
    // The keyline box reads false once the entry has gone, and toggling it then changes nothing.
    m_binder.bindCheck(keyline,
        { [id](const AppSettings &s) {
             const MountColour *mount = settingsedits::findEntry(s.mountColours, id);
             return mount && settingsedits::hasKeyline(*mount);
         },
            [id](AppSettings &s, const bool &on) {
                if (MountColour *mount = settingsedits::findEntry(s.mountColours, id))
                    settingsedits::setKeyline(*mount, on);
            } });
    QToolButton *remove = settingsrows::trashButton();
    // The trash button removes the entries with this id from the settings' mount colour list.
    QObject::connect(remove, &QToolButton::clicked, remove,
        [*this, id] { m_binder.edit([&id](AppSettings &s) { settingsedits::removeEntries(s.mountColours, id); }); });
    return settingsrows::row({ well, name, keyline, remove }, 8);
}

QWidget *FrameSections::mounts() const
{
    auto *defaultMount = new QComboBox;
    defaultMount->setObjectName(QStringLiteral("defaultMount"));
    // The default mount pop-up lists "First in list" with no id, then every mount colour by name
    // with its id as text; the items are rebuilt from the current settings.
    m_binder.bindChoice(defaultMount,
        { [](const AppSettings &s) { return idValue(s.defaultMountColourID); },
            [](AppSettings &s, const QVariant &value) { s.defaultMountColourID = idFromValue(value); } },
        [*this] {
            SettingsBinder::ChoiceItems items { { QStringLiteral("First in list"), QString() } };
            for (const MountColour &mount : m_binder.settings().mountColours)
                items.emplace_back(mount.name, jsonkit::uuidText(mount.id));
            return items;
        });
    auto *style = new QComboBox;
    style->setObjectName(QStringLiteral("defaultMountStyle"));
    // Each style item carries the bool stored in defaultDoubleMount: Single mount is false, Double
    // mount is true.
    style->addItem(QStringLiteral("Single mount"), false);
    style->addItem(QStringLiteral("Double mount"), true);
    m_binder.bindChoice(style,
        { [](const AppSettings &s) { return QVariant(s.defaultDoubleMount); },
            [](AppSettings &s, const QVariant &value) { s.defaultDoubleMount = value.toBool(); } });
    QWidget *pickers = settingsrows::column({ settingsrows::labelledRow(QStringLiteral("Default mount"), defaultMount),
        settingsrows::labelledRow(QStringLiteral("Default mount style"), style) });
    // The pickers and the empty caption use opposite tests, so exactly one of them shows: the
    // pickers once a colour exists, the caption while the list is empty.
    m_binder.bindVisible(pickers, [](const AppSettings &s) { return !s.mountColours.empty(); });
    QLabel *empty = settingsrows::caption(QStringLiteral("Add mount-board colours selectable in the Buy designer."));
    m_binder.bindVisible(empty, [](const AppSettings &s) { return s.mountColours.empty(); });

    // Rows follow the ids of the settings' mount colours; the add button appends a new colour at
    // the end of that list.
    auto *rows = new RowList(
        m_binder, [*this] { return settingsedits::entryIDs(m_binder.settings().mountColours); },
        [*this](const QUuid &id) { return mountRow(id); });
    QPushButton *add = settingsrows::addButton(QStringLiteral("Add mount colour"));
    QObject::connect(add, &QPushButton::clicked, add,
        [*this] { m_binder.edit([](AppSettings &s) { s.mountColours.push_back(settingsedits::newMountColour()); }); });
    return settingsrows::column({ pickers, empty, rows, settingsrows::row({ add, nullptr }),
        settingsrows::caption(QStringLiteral("The keyline option draws a thin white line at the picture opening "
                                             "(e.g. \"Black with white keyline\"). Double mount is chosen "
                                             "per-product in Buy.")) });
}

QWidget *FrameSections::frameRow(const QUuid &id) const
{
    // Frames are read from the store, not the settings, so the handlers below capture the store by
    // reference.
    ContentStore &store = m_context.store;
    auto *swatch = new QLabel;
    swatch->setObjectName(QStringLiteral("swatch"));
    swatch->setFixedSize(38, 38);
    auto *name = new QLabel;
    name->setTextFormat(Qt::PlainText);
    NumberField *width = NumberField::localeField();
    width->setObjectName(QStringLiteral("width"));
    width->setFixedWidth(48);
    // Shows the frame's width converted from inches to the display unit; a frame no longer in the
    // store leaves the field as it is.
    const auto showWidth = [&store, width, id] {
        if (const FrameStyle *shown = findFrame(store, id))
            width->setValue(settingsedits::displayLength(shown->widthInches(), store.settings().units));
    };
    // Watched on two sources: frames for a change of width, and the binder's default source for
    // the settings' unit, which changes the number shown.
    m_binder.watch(width, showWidth, SettingsBinder::Source::frames);
    m_binder.watch(width, showWidth);
    // A typed width is converted back to inches in the current unit and stored as that frame's
    // width override.
    QObject::connect(width, &NumberField::valueCommitted, width, [&store, id](double typed) {
        store.setFrameWidthOverride(id, settingsedits::inchesFromDisplay(typed, store.settings().units));
    });
    QLabel *unit = settingsrows::secondary(QString());
    m_binder.bindLabel(unit, [](const AppSettings &s) { return settingstext::unitText(s.units); });
    QToolButton *remove = settingsrows::trashButton();
    QObject::connect(remove, &QToolButton::clicked, remove, [&store, id] { store.removeFrame(id); });
    QWidget *row = settingsrows::row({ swatch, name, nullptr, width, unit, remove }, 10);
    // The swatch is read off the main thread at the size shown, once the row
    // holds it; the row keeps its place meanwhile, and its height when a
    // swatch that cannot be read leaves it.
    row->setMinimumHeight(row->sizeHint().height());
    m_binder.watch(
        name,
        [&store, id, swatch, name, pictures = m_pictures] {
            const FrameStyle *shown = findFrame(store, id);
            if (!shown)
                return;
            name->setText(shown->name);
            // Only the swatch's file name is kept and joined to the frames folder, e.g. a stored
            // "/x/oak_1.5in.jpg" becomes framesFolder/oak_1.5in.jpg; a path with no file name
            // gives an empty path.
            const QString file = QFileInfo(shown->swatchPath).fileName();
            const QString path = file.isEmpty() ? QString() : QDir(store.environment().paths.framesFolder()).filePath(file);
            // The callback hides the swatch when its picture cannot be read.
            settingsrows::showPicture(
                swatch, pictures, path, QSize(38, 38), true, 4, [swatch](bool read) { swatch->setVisible(read); });
        },
        SettingsBinder::Source::frames);
    return row;
}

void FrameSections::importSwatches(QWidget *from) const
{
    // Files and folders may be chosen together, several at once; a cancelled panel imports
    // nothing.
    OpenPanelRequest request;
    request.message = QStringLiteral("Choose moulding swatch images or a folder (width is read from the filename)");
    request.chooseFiles = true;
    request.chooseFolders = true;
    request.multipleSelection = true;
    request.nameFilters = { QStringLiteral("Swatch images (*.jpg *.jpeg *.png)") };
    const QStringList chosen = m_context.dialogs.openPanel(request);
    if (chosen.isEmpty())
        return;
    QList<QUrl> urls;
    for (const QString &path : chosen)
        urls << QUrl::fromLocalFile(path);
    // Each chosen path becomes a local file URL; the store imports them, and refused files are
    // reported in an alert shown from the widget passed in.
    m_context.store.importFrameSwatches(urls, refusedfilesalert::alertWhenDone(m_context.dialogs, from));
}

QWidget *FrameSections::frames() const
{
    ContentStore &store = m_context.store;
    auto *count = new QLabel;
    count->setObjectName(QStringLiteral("frameCount"));
    m_binder.watch(
        count, [&store, count] { count->setText(settingstext::frameCountText(store.frames().size())); },
        SettingsBinder::Source::frames);
    auto *import = new QPushButton(QStringLiteral("Import…"));
    import->setObjectName(QStringLiteral("importSwatches"));
    // The button passes itself, so the alert has a widget to show from.
    QObject::connect(import, &QPushButton::clicked, import, [*this, import] { importSwatches(import); });

    auto *defaultFrame = new QComboBox;
    defaultFrame->setObjectName(QStringLiteral("defaultFrame"));
    // Unlike the mount pop-up, these items come from the store's frames and are rebuilt on the
    // frames source.
    m_binder.bindChoice(
        defaultFrame,
        { [](const AppSettings &s) { return idValue(s.defaultFrameID); },
            [](AppSettings &s, const QVariant &value) { s.defaultFrameID = idFromValue(value); } },
        [&store] {
            SettingsBinder::ChoiceItems items { { QStringLiteral("First in list"), QString() } };
            for (const FrameStyle &frame : store.frames())
                items.emplace_back(frame.name, jsonkit::uuidText(frame.id));
            return items;
        },
        SettingsBinder::Source::frames);
    QWidget *picker = settingsrows::labelledRow(QStringLiteral("Default frame"), defaultFrame);
    // Rows follow the ids of the store's frames in their order.
    auto *rows = new RowList(
        m_binder, [&store] { return settingsedits::entryIDs(store.frames()); }, [*this](const QUuid &id) { return frameRow(id); },
        true);
    QLabel *empty = settingsrows::caption(QStringLiteral("Import moulding swatches (files or a folder). The width is "
                                                         "read from each filename (…_1.5in.jpg) and can be edited "
                                                         "here."));
    // Visibility depends on the store's frames, not the settings, so it is watched on the frames
    // source rather than set with bindVisible.
    m_binder.watch(
        picker,
        [&store, picker, empty] {
            picker->setVisible(!store.frames().empty());
            empty->setVisible(store.frames().empty());
        },
        SettingsBinder::Source::frames);
    return settingsrows::column({ settingsrows::row({ count, nullptr, import }), picker, rows, empty });
}
