#pragma once

#include <QColor>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <optional>

class ContentStore;
class Dialogs;
class DropOverlay;
class ImageCache;
class IngestOnboardingView;
class KeyMonitor;
class PlaybackPopover;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class Screens;
class ShowGrid;
class ShowGridModel;
class SlideshowHost;
class ThumbnailLoader;

// The Show section: where a viewing begins. The photographer brings the
// client's photos in (dropped, or chosen in the import panel), sees them in
// show order, picks the customer display and plays or stops the slideshow;
// the gear opens the playback settings, and the first import of a viewing
// asks for the customer in the Folio prompt. Photos, order, the chosen
// display and the import progress live in the store; the section owns the
// slideshow host while it exists.
class ShowView : public QWidget
{
    Q_OBJECT
public:
    // Thumbnails and the show's photos come through cache.
    ShowView(
        ContentStore &store, Screens &screens, KeyMonitor &keys, ImageCache &cache, Dialogs &dialogs, QWidget *parent = nullptr);
    ~ShowView() override;

    SlideshowHost &slideshow() const { return *m_slideshow; }

    // Re-reads the screens and keeps the chosen display only while connected.
    void refreshScreens();
    // The import panel for files and folders of JPEGs.
    void openImportPanel();
    // Plays the show on the customer display with the chosen timing.
    void playSlideshow();
    // Delete in the grid: asks, then removes the selected photo. False when
    // no photo is selected (the key goes on).
    bool confirmRemoveSelected();
    void openSettingsPopover();

    std::optional<QUuid> selectedID() const { return m_selectedID; }
    void setSelectedID(std::optional<QUuid> id);
    const QSet<QUuid> &disabledWelcomeIDs() const { return m_disabledWelcomeIDs; }

    // Widgets, for the window's tests.
    ShowGrid *grid() const { return m_grid; }
    ShowGridModel *gridModel() const { return m_model; }
    PlaybackPopover *settingsPopover() const;
    IngestOnboardingView *folioPrompt() const;
    DropOverlay *dropOverlay() const { return m_dropOverlay; }

signals:
    // "More settings…": the settings pane on the display tab, at the intro slides.
    void openIntroSettingsRequested();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeHeader();
    QWidget *makeEmptyState();
    QWidget *makeGridPart();
    void updateHeader();
    void updateBody();
    void fillPicker();
    void importingChanged();
    void openSongsPanel();
    void setDropTargeted(bool targeted);

    ContentStore &m_store;
    Screens &m_screens;
    Dialogs &m_dialogs;
    SlideshowHost *m_slideshow = nullptr;
    ThumbnailLoader *m_loader = nullptr;
    ShowGridModel *m_model = nullptr;

    QComboBox *m_picker = nullptr;
    QWidget *m_progress = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_importCaption = nullptr;
    QPushButton *m_play = nullptr;
    QPushButton *m_stop = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_gridPart = nullptr;
    ShowGrid *m_grid = nullptr;
    QToolButton *m_gear = nullptr;
    DropOverlay *m_dropOverlay = nullptr;
    QPointer<PlaybackPopover> m_popover;
    QPointer<IngestOnboardingView> m_prompt;

    std::optional<QUuid> m_selectedID;
    QSet<QUuid> m_disabledWelcomeIDs;
    bool m_wasImporting = false;
    bool m_didPromptIngest = false;
    bool m_fillingPicker = false;
};
