/*
 * Builds the rows of the welcome-slides and music sections of the settings pane. Each widget is
 * tied to the store's settings through m_binder: bind calls link controls to settings members, and
 * watch callbacks refresh labels, pictures and visibility as the settings change. RowList makes
 * one row per entry ID from the lists. Adding, moving, importing and removing entries go through
 * ContentStore, and files come from the context's open panel through choose. Click handlers copy
 * the section object ([*this]) because SettingsView builds it as a local that no longer exists
 * when a click arrives.
 */
#include "ShowAssetSections.h"

#include "RefusedFilesAlert.h"
#include "RowList.h"
#include "SettingsEdits.h"
#include "SettingsRows.h"
#include "SettingsText.h"

#include "model/StudioRanges.h"
#include "platform/Dialogs.h"
#include "platform/TextStyle.h"
#include "store/ContentStore.h"
#include "store/StoragePaths.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {

// The open panels take what the program can decode.
const QStringList slideImageFilters { QStringLiteral("Images (*.png *.jpg *.jpeg *.heic *.heif)") };
// Shared by the intro-music chooser and the song list.
const QStringList songFilters { QStringLiteral("Audio (*.mp3 *.m4a *.aac *.wav *.aif *.aiff)") };

// Image and notice slides both get the camera symbol, which image slides show until their picture
// loads; only customer-name slides get the person symbol.
QString slideSymbol(WelcomeSlide::Kind kind)
{
    return kind == WelcomeSlide::Kind::customerName ? QStringLiteral("person.text.rectangle")
                                                    : QStringLiteral("camera.badge.ellipsis");
}

// The kind's placeholder text for the slide's name field.
QString slidePrompt(WelcomeSlide::Kind kind)
{
    switch (kind) {
    case WelcomeSlide::Kind::image:
        return QStringLiteral("Image slide");
    case WelcomeSlide::Kind::customerName:
        return QStringLiteral("Customer's name");
    case WelcomeSlide::Kind::notice:
        return QStringLiteral("“No photography” notice");
    }
    // Reached only for a value outside the three kinds, which gets an empty prompt.
    return {};
}

// A stored file name as one plain name inside its folder; empty when it is none.
QString plainFileName(const QString &stored)
{
    // fileName drops any folder part, so "a/b.png" gives "b.png"; "." and ".." are refused because
    // they name folders rather than files.
    const QString name = QFileInfo(stored).fileName();
    return name == QStringLiteral(".") || name == QStringLiteral("..") ? QString() : name;
}

// One line of text, shortened in the middle to fit width.
void setMiddleElided(QLabel *label, const QString &text, int width)
{
    // The tooltip keeps the full text that the elided label hides.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, width));
    label->setToolTip(text);
}

} // namespace

ShowAssetSections::ShowAssetSections(const SettingsContext &context, PictureLoader &pictures)
    : m_context(context)
    , m_pictures(&pictures)
    , m_binder(context.store)
{
}

// Each chosen path comes back as a local-file URL; callers treat an empty list as nothing chosen.
QList<QUrl> ShowAssetSections::choose(const QString &message, bool multiple, const QStringList &filters) const
{
    OpenPanelRequest request;
    request.message = message;
    request.chooseFiles = true;
    request.chooseFolders = false;
    request.multipleSelection = multiple;
    request.nameFilters = filters;
    QList<QUrl> urls;
    for (const QString &path : m_context.dialogs.openPanel(request))
        urls << QUrl::fromLocalFile(path);
    return urls;
}

QWidget *ShowAssetSections::slideRow(const QUuid &id) const
{
    ContentStore &store = m_context.store;
    // A slide already gone from the list is drawn as an image slide; its watch callback below then
    // does nothing.
    const WelcomeSlide *slide = settingsedits::findEntry(store.settings().welcomeSlides, id);
    const WelcomeSlide::Kind kind = slide ? slide->kind : WelcomeSlide::Kind::image;

    QLabel *picture = settingsrows::symbol(slideSymbol(kind), 56);

    // The member pointer lets entryMember address this slide's fields by id, so edits land on the
    // right entry even after reordering.
    const auto list = &AppSettings::welcomeSlides;
    auto *name = new QLineEdit;
    name->setObjectName(QStringLiteral("name"));
    name->setPlaceholderText(slidePrompt(kind));
    name->setFixedWidth(200);
    m_binder.bindText(name, settingsfield::entryMember(list, id, &WelcomeSlide::name));

    QSlider *duration = nullptr;
    QLabel *durationText = nullptr;
    QWidget *durationRow = settingsrows::sliderRow(duration, durationText, 120, 38);
    durationRow->layout()->setSpacing(2);
    duration->setObjectName(QStringLiteral("duration"));
    durationText->setFont(textstyle::font(textstyle::Style::caption));
    textstyle::setMonospacedDigits(durationText);
    textstyle::setTextColour(durationText, textstyle::secondary(durationText));
    // Covers the studio range in half-second steps, labelled in the "4.5s" form.
    m_binder.bindSlider(duration, durationText, studioranges::welcomeSlideDuration.min, studioranges::welcomeSlideDuration.max,
        0.5, settingstext::slideSecondsText, settingsfield::entryMember(list, id, &WelcomeSlide::duration));

    // Moves and removals go through the store, which also deletes the slide's image.
    QToolButton *up = settingsrows::borderless(QStringLiteral("chevron.up"));
    // -1 moves the slide one place up the list, and +1 moves it one place down.
    QObject::connect(up, &QToolButton::clicked, up, [&store, id] { store.moveWelcomeSlide(id, -1); });
    QToolButton *down = settingsrows::borderless(QStringLiteral("chevron.down"));
    QObject::connect(down, &QToolButton::clicked, down, [&store, id] { store.moveWelcomeSlide(id, +1); });
    QToolButton *remove = settingsrows::trashButton();
    // Looks the slide up again at click time, so a slide already removed is ignored, and passes a
    // copy so the argument does not point into the list being changed.
    QObject::connect(remove, &QToolButton::clicked, remove, [&store, id] {
        if (const WelcomeSlide *shown = settingsedits::findEntry(store.settings().welcomeSlides, id))
            store.removeWelcomeSlide(WelcomeSlide(*shown));
    });
    QWidget *row = settingsrows::row({ picture, name, nullptr, durationRow, up, down, remove }, 10);
    if (kind == WelcomeSlide::Kind::image) {
        // The picture is read off the main thread at the size shown, once the
        // row holds it; the symbol stands in until it arrives and for a file
        // that cannot be read, in a frame of the picture's size so that the
        // row keeps its height.
        const QSize shown(56, 36);
        // The fixed 56×36 frame keeps the row's height whether the symbol or the picture is shown.
        picture->setFixedSize(shown);
        // The symbol's pixmap and object name are kept so that a failed read can restore them.
        const QPixmap placeholder = picture->pixmap();
        const QString placeholderName = picture->objectName();
        // Runs whenever the settings change: it finds the slide again and returns quietly once the
        // slide has been removed.
        m_binder.watch(picture, [&store, id, picture, shown, placeholder, placeholderName, pictures = m_pictures] {
            const WelcomeSlide *slide = settingsedits::findEntry(store.settings().welcomeSlides, id);
            if (!slide)
                return;
            // Only a plain name inside the branding folder is used; with no image file or an
            // unusable name, the path stays empty.
            const QString file = slide->imageFilename ? plainFileName(*slide->imageFilename) : QString();
            const QString path = file.isEmpty() ? QString() : QDir(store.environment().paths.brandingFolder()).filePath(file);
            // On a successful read the label is renamed "picture"; on failure it gets back its
            // placeholder name and symbol.
            settingsrows::showPicture(picture, pictures, path, shown, false, 4, [=](bool read) {
                picture->setObjectName(read ? QStringLiteral("picture") : placeholderName);
                if (!read)
                    picture->setPixmap(placeholder);
            });
        });
    }
    return row;
}

QWidget *ShowAssetSections::introMusicRow() const
{
    ContentStore &store = m_context.store;
    auto *song = new QLabel;
    song->setObjectName(QStringLiteral("introSong"));
    song->setTextFormat(Qt::PlainText);
    auto *chooseSong = new QPushButton(QStringLiteral("Choose…"));
    chooseSong->setObjectName(QStringLiteral("chooseIntroMusic"));
    // Allows a single selection; only the first chosen file is imported.
    QObject::connect(chooseSong, &QPushButton::clicked, chooseSong, [*this, chooseSong] {
        const QList<QUrl> chosen = choose(QStringLiteral("Choose intro music for the welcome slides"), false, songFilters);
        if (!chosen.isEmpty())
            m_context.store.importIntroMusic(chosen.first(), refusedfilesalert::alertWhenDone(m_context.dialogs, chooseSong));
    });
    auto *remove = new QPushButton(QStringLiteral("Remove"));
    remove->setObjectName(QStringLiteral("removeIntroMusic"));
    QObject::connect(remove, &QPushButton::clicked, remove, [&store] { store.removeIntroMusic(); });
    // Shows the intro track's file name in the primary colour, or the fallback text in the
    // secondary colour; Remove is visible only while a path is set.
    m_binder.watch(song, [&store, song, remove] {
        const std::optional<QString> &path = store.settings().welcomeMusicPath;
        if (path) {
            setMiddleElided(song, QFileInfo(*path).fileName(), 260);
            textstyle::setTextColour(song, textstyle::primary(song));
        } else {
            setMiddleElided(song, QStringLiteral("Same as slideshow music"), 260);
            textstyle::setTextColour(song, textstyle::secondary(song));
        }
        remove->setVisible(path.has_value());
    });
    return settingsrows::labelledRow(QStringLiteral("Intro music"),
        settingsrows::row({ settingsrows::symbol(QStringLiteral("music.note"), 18), song, chooseSong, remove }, 8));
}

QWidget *ShowAssetSections::welcomeSlides() const
{
    ContentStore &store = m_context.store;
    auto *play = new QCheckBox(QStringLiteral("Play welcome slides before the photos"));
    play->setObjectName(QStringLiteral("showWelcomeSlides"));
    // Ties the checkbox directly to showWelcomeSlides.
    m_binder.bindCheck(play, settingsfield::settingsMember(&AppSettings::showWelcomeSlides));

    QLabel *empty = settingsrows::caption(
        QStringLiteral("Add a few slides to play (with your music) like a short movie intro before the photos."));
    // The empty-list caption is shown only while there are no slides.
    m_binder.bindVisible(empty, [](const AppSettings &s) { return s.welcomeSlides.empty(); });
    // Rows follow the slide IDs in list order, so moves and removals in the store reorder or drop
    // rows.
    auto *rows = new RowList(
        m_binder, [&store] { return settingsedits::entryIDs(store.settings().welcomeSlides); },
        [*this](const QUuid &id) { return slideRow(id); });

    QPushButton *addImages = settingsrows::symbolTitleButton(QStringLiteral("Add image slides…"), QStringLiteral("photo"));
    addImages->setObjectName(QStringLiteral("addImageSlides"));
    // Allows multiple selection; the chosen images go to the store in one import.
    QObject::connect(addImages, &QPushButton::clicked, addImages, [*this, addImages] {
        const QList<QUrl> chosen
            = choose(QStringLiteral("Choose welcome slide images (ideally matching your display's aspect ratio)"), true,
                slideImageFilters);
        if (!chosen.isEmpty())
            m_context.store.importWelcomeSlides(chosen, refusedfilesalert::alertWhenDone(m_context.dialogs, addImages));
    });
    QPushButton *addName
        = settingsrows::symbolTitleButton(QStringLiteral("Add customer-name slide"), QStringLiteral("person.text.rectangle"));
    addName->setObjectName(QStringLiteral("addCustomerNameSlide"));
    QObject::connect(
        addName, &QPushButton::clicked, addName, [&store] { store.addWelcomeSlide(WelcomeSlide::Kind::customerName); });
    QPushButton *addNotice
        = settingsrows::symbolTitleButton(QStringLiteral("Add “no photography” slide"), QStringLiteral("camera.badge.ellipsis"));
    addNotice->setObjectName(QStringLiteral("addNoticeSlide"));
    QObject::connect(
        addNotice, &QPushButton::clicked, addNotice, [&store] { store.addWelcomeSlide(WelcomeSlide::Kind::notice); });

    QWidget *body
        = settingsrows::column({ empty, rows, settingsrows::row({ addImages, addName, addNotice, nullptr }), introMusicRow(),
            settingsrows::caption(QStringLiteral(
                "Slides play top-to-bottom, full-screen. Set separate intro music to play during the welcome slides (the "
                "slideshow music then takes over for the photos); leave it unset to use the slideshow music throughout. "
                "The customer-name slide uses the name set on the Show page. Syncs across machines.")) });
    body->setObjectName(QStringLiteral("welcomeSlidesBody"));
    // While playback is off, the whole body hides, including the intro-music row; the checkbox
    // stays visible.
    m_binder.bindVisible(body, [](const AppSettings &s) { return s.showWelcomeSlides; });
    return settingsrows::column({ play, body });
}

QWidget *ShowAssetSections::songRow(const QUuid &id) const
{
    ContentStore &store = m_context.store;
    auto *name = new QLabel;
    name->setObjectName(QStringLiteral("songName"));
    name->setTextFormat(Qt::PlainText);
    QLabel *duration = settingsrows::secondary(QString());
    duration->setObjectName(QStringLiteral("songDuration"));
    textstyle::setMonospacedDigits(duration);
    // Fills the name and duration from the track with this id; a track that has gone leaves the
    // last text in place.
    m_binder.watch(duration, [&store, name, duration, id] {
        if (const MusicTrack *shown = settingsedits::findEntry(store.settings().musicTracks, id)) {
            setMiddleElided(name, shown->filename, 360);
            duration->setText(shown->durationText());
        }
    });
    QToolButton *remove = settingsrows::trashButton();
    // As with slides, the track is looked up at click time and passed as a copy.
    QObject::connect(remove, &QToolButton::clicked, remove, [&store, id] {
        if (const MusicTrack *shown = settingsedits::findEntry(store.settings().musicTracks, id))
            store.removeMusicTrack(MusicTrack(*shown));
    });
    return settingsrows::row({ settingsrows::symbol(QStringLiteral("music.note"), 16), name, nullptr, duration, remove }, 10);
}

QWidget *ShowAssetSections::music() const
{
    ContentStore &store = m_context.store;
    auto *rows = new RowList(
        m_binder, [&store] { return settingsedits::entryIDs(store.settings().musicTracks); },
        [*this](const QUuid &id) { return songRow(id); });
    QLabel *total = settingsrows::caption(QString());
    total->setObjectName(QStringLiteral("musicTotal"));
    // Hidden for an empty list, and so shown exactly when the empty caption below is hidden.
    m_binder.watch(total, [&store, total] {
        const std::vector<MusicTrack> &tracks = store.settings().musicTracks;
        total->setVisible(!tracks.empty());
        if (!tracks.empty())
            total->setText(settingstext::musicTotalText(tracks));
    });
    QLabel *empty = settingsrows::caption(
        QStringLiteral("No songs added yet. Upload a few — the slideshow picks the song that best matches the show "
                       "length, and chains to the next when one isn't long enough (without repeating a song)."));
    // Visible exactly when no tracks exist, the reverse of the total line.
    m_binder.bindVisible(empty, [](const AppSettings &s) { return s.musicTracks.empty(); });

    QPushButton *add = settingsrows::addButton(QStringLiteral("Add songs…"));
    add->setObjectName(QStringLiteral("addSongs"));
    QObject::connect(add, &QPushButton::clicked, add, [*this, add] {
        const QList<QUrl> chosen = choose(QStringLiteral("Choose songs for the slideshow soundtrack"), true, songFilters);
        if (!chosen.isEmpty())
            m_context.store.importMusic(chosen, refusedfilesalert::alertWhenDone(m_context.dialogs, add));
    });

    QSlider *volume = nullptr;
    QLabel *volumeLabel = nullptr;
    QWidget *volumeRow = settingsrows::sliderRow(volume, volumeLabel, 220, 50);
    volume->setObjectName(QStringLiteral("volume"));
    // No step of its own: a hundredth is finer than the percentage shown.
    m_binder.bindSlider(volume, volumeLabel, studioranges::musicVolume.min, studioranges::musicVolume.max, 0.01,
        settingstext::volumeText, settingsfield::settingsMember(&AppSettings::musicVolume));
    // The volume row stays visible whether or not any songs exist.
    return settingsrows::column({ rows, total, empty, settingsrows::row({ add, nullptr }),
        settingsrows::labelledRow(QStringLiteral("Volume"), volumeRow) });
}
