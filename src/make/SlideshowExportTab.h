#pragma once

#include "SlideshowExporter.h"

#include "platform/FileReveal.h"

#include <QSet>
#include <QUuid>
#include <QWidget>

#include <functional>

class ContentStore;
class Dialogs;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The "Export slideshow" tab's card content: which welcome slides open the
// video, its size, and the export with its progress and Cancel. The choices
// last as long as the widget; they are not saved.
class SlideshowExportTab : public QWidget
{
    Q_OBJECT

public:
    // reveal shows a finished video in the file manager.
    SlideshowExportTab(ContentStore &store, Dialogs &dialogs, RevealFile reveal, QWidget *parent = nullptr);

    SlideshowExporter &exporter() { return m_exporter; }
    const QSet<QUuid> &excludedWelcomeIDs() const { return m_excluded; }

    // The proposed file name for a customer's name: "<name> Slideshow.mp4",
    // or "Slideshow.mp4" when the name is blank.
    static QString proposedFileName(const QString &customerName);
    // "1 photo", "0 photos", "12 photos".
    static QString photoCountText(qsizetype count);
    // Whole percent of a progress of 0 to 1, the fraction dropped ("99%" for 0.999).
    static QString percentText(double progress);
    // "Saved “show.mp4”": the line under the button once a video is written.
    static QString savedText(const QString &path);

    // The "Export video…" action: asks where to save, then starts the export.
    void exportSlideshow();

signals:
    // A failed export's message for the section's alert.
    void messageRequested(const QString &message);

private:
    void rebuild();
    void rebuildWelcomeList();
    void updateExportRow();
    void updateQualityButtons();
    void updateToggles();
    void onFinished(const std::optional<SlideshowExportError> &error);
    // Shows the saved video in the file manager; says where it is when no
    // file manager can.
    void revealSaved();
    std::vector<WelcomeSlide> includedSlides() const;
    QWidget *welcomeRow(const WelcomeSlide &slide);

    ContentStore &m_store;
    Dialogs &m_dialogs;
    RevealFile m_reveal;
    SlideshowExporter m_exporter;
    QSet<QUuid> m_excluded;
    SlideshowExporter::Quality m_quality = SlideshowExporter::Quality::hd;
    QString m_destination;
    QString m_savedPath; // the last video written, empty before

    QVBoxLayout *m_welcomeBox = nullptr;
    QPushButton *m_noneAll = nullptr;
    std::vector<std::pair<QUuid, QCheckBox *>> m_toggles;
    QPushButton *m_hd = nullptr;
    QPushButton *m_uhd = nullptr;
    QLabel *m_photoCount = nullptr;
    QPushButton *m_export = nullptr;
    QWidget *m_progressBox = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_percent = nullptr;
    QPushButton *m_cancel = nullptr;
    QWidget *m_savedBox = nullptr;
    QLabel *m_saved = nullptr;
    QPushButton *m_showInFolder = nullptr;
    QLabel *m_where = nullptr;
};
