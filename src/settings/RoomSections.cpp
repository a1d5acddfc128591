/*
 * Builds the Rooms tab's list: a count, an import button, a RowList with one row per room scene,
 * and a caption shown while there are none. Import opens a file panel and hands the chosen files
 * to the store, which calls back with any it refused. Calibrate opens a window-modal sheet and
 * saves its result through updateRoomScene. Removing a row calls removeRoomScene directly instead
 * of editing settings through the binder. Each row's name, scale and thumbnail are refreshed by a
 * settings watch.
 */
#include "RoomSections.h"

#include "RefusedFilesAlert.h"
#include "RowList.h"
#include "SettingsEdits.h"
#include "SettingsRows.h"
#include "SettingsText.h"

#include "buy/RoomCalibrationSheet.h"
#include "platform/Dialogs.h"
#include "platform/Palette.h"
#include "platform/TextStyle.h"
#include "store/ContentStore.h"
#include "store/StoragePaths.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

RoomSections::RoomSections(const SettingsContext &context, PictureLoader &pictures)
    : m_context(context)
    , m_pictures(&pictures)
    , m_binder(context.store)
{
}

void RoomSections::importRooms(QWidget *from) const
{
    OpenPanelRequest request;
    request.message = QStringLiteral("Choose room photos for in-situ product visualisation");
    request.chooseFiles = true;
    request.chooseFolders = false;
    request.multipleSelection = true;
    request.nameFilters = { QStringLiteral("Room photos (*.jpg *.jpeg *.png *.heic)") };
    const QStringList chosen = m_context.dialogs.openPanel(request);
    // A cancelled panel gives an empty list, so nothing is imported.
    if (chosen.isEmpty())
        return;
    QList<QUrl> files;
    for (const QString &path : chosen)
        files << QUrl::fromLocalFile(path);
    // The alert is shown only if the Import button still exists when the store calls back.
    m_context.store.importRoomScenes(files, refusedfilesalert::alertWhenDone(m_context.dialogs, from));
}

void RoomSections::calibrate(const QUuid &id, QWidget *from) const
{
    ContentStore &store = m_context.store;
    const RoomScene *scene = settingsedits::findEntry(store.settings().roomScenes, id);
    // The scene may already be gone, for example when a stale row is clicked; then no sheet opens.
    if (!scene)
        return;
    // Parented to the button's window. WA_DeleteOnClose frees the sheet after done(), and
    // WindowModal blocks only that window.
    auto *sheet = new RoomCalibrationSheet(*scene, store.environment().paths.roomsFolder(), from->window());
    sheet->setObjectName(QStringLiteral("roomCalibration"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // Both connections use the sheet as context, so they end with it; the calibrated scene reaches
    // the store before the sheet closes as Accepted.
    QObject::connect(sheet, &RoomCalibrationSheet::saved, sheet, [&store, sheet](const RoomScene &calibrated) {
        store.updateRoomScene(calibrated);
        sheet->done(QDialog::Accepted);
    });
    QObject::connect(sheet, &RoomCalibrationSheet::cancelled, sheet, [sheet] { sheet->done(QDialog::Rejected); });
    sheet->open();
}

QWidget *RoomSections::roomRow(const QUuid &id) const
{
    ContentStore &store = m_context.store;
    auto *thumbnail = new QLabel;
    thumbnail->setObjectName(QStringLiteral("thumbnail"));
    thumbnail->setFixedSize(54, 36);

    QLabel *name = textstyle::plainLabel(QString(), textstyle::Style::body, nullptr);
    name->setObjectName(QStringLiteral("name"));
    QLabel *scale = textstyle::plainLabel(QString(), textstyle::Style::caption2, nullptr);
    scale->setObjectName(QStringLiteral("scale"));
    auto *texts = new QWidget;
    auto *stack = new QVBoxLayout(texts);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    stack->addWidget(name);
    stack->addWidget(scale);

    auto *calibrate = new QPushButton(QStringLiteral("Calibrate…"));
    calibrate->setObjectName(QStringLiteral("calibrate"));
    // `this->` is needed because the local `calibrate` button shadows the member function.
    QObject::connect(calibrate, &QPushButton::clicked, calibrate, [*this, id, calibrate] { this->calibrate(id, calibrate); });
    QToolButton *remove = settingsrows::trashButton();
    // The store is captured by reference, so it must outlive the row.
    QObject::connect(remove, &QToolButton::clicked, remove, [&store, id] { store.removeRoomScene(id); });
    QWidget *row = settingsrows::row({ thumbnail, texts, nullptr, calibrate, remove }, 10);
    // The thumbnail is read off the main thread at the size shown, once the
    // row holds it; the row keeps its place meanwhile, and its height when a
    // photo that cannot be read leaves it.
    row->setMinimumHeight(row->sizeHint().height());
    // The scene is looked up by id on each change. When it is gone, the row is awaiting deletion
    // and is left as it was.
    m_binder.watch(scale, [&store, id, thumbnail, name, scale, pictures = m_pictures] {
        const RoomScene *shown = settingsedits::findEntry(store.settings().roomScenes, id);
        if (!shown)
            return;
        name->setText(shown->name);
        scale->setText(settingstext::roomScaleText(shown->pixelsPerInch));
        // A pixelsPerInch of 0 means uncalibrated: the scale text turns warning orange instead of
        // secondary.
        textstyle::setTextColour(scale, shown->pixelsPerInch ? textstyle::secondary(scale) : palette::warningOrange());
        // Path is roomsFolder joined with the scene's filename, read at 54×36. A failed read hides
        // the thumbnail, while the minimum height set above keeps the row's size.
        settingsrows::showPicture(thumbnail, pictures, QDir(store.environment().paths.roomsFolder()).filePath(shown->filename),
            QSize(54, 36), true, 4, [thumbnail](bool read) { thumbnail->setVisible(read); });
    });
    return row;
}

QWidget *RoomSections::rooms() const
{
    auto *count = new QLabel;
    count->setObjectName(QStringLiteral("roomCount"));
    // The count text follows the number of scenes on every settings change.
    m_binder.bindLabel(count, [](const AppSettings &s) { return settingstext::roomCountText(qsizetype(s.roomScenes.size())); });
    auto *import = new QPushButton(QStringLiteral("Import…"));
    import->setObjectName(QStringLiteral("importRooms"));
    QObject::connect(import, &QPushButton::clicked, import, [*this, import] { importRooms(import); });

    QLabel *empty = settingsrows::caption(
        QStringLiteral("Import room photos to visualise products at scale in the Buy designer. After importing, use "
                       "Calibrate to draw a reference line and set the scale."));
    m_binder.bindVisible(empty, [](const AppSettings &s) { return s.roomScenes.empty(); });
    auto *rows = new RowList(
        m_binder, [*this] { return settingsedits::entryIDs(m_binder.settings().roomScenes); },
        [*this](const QUuid &id) { return roomRow(id); });
    // Count and import on top, then the list, then the empty caption, which shows only when the
    // list is hidden.
    return settingsrows::column({ settingsrows::row({ count, nullptr, import }), rows, empty });
}
