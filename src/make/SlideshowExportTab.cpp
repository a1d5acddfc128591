/*
 * Builds the export card: a checklist of welcome slides, a two-segment quality choice beside the
 * photo count, an export button that gives way to a progress bar with Cancel while running, and a
 * saved line with Show in Folder. The tab owns a SlideshowExporter. Its exporting, progress and
 * status signals all lead to updateExportRow, and its finished signal leads to onFinished. Store
 * changes call rebuild, which recreates the welcome rows from settings but keeps m_excluded, so a
 * slide's choice survives as long as its id does. exportSlideshow asks for a destination first and
 * then passes only the slides that are not excluded.
 */
#include "SlideshowExportTab.h"

#include "model/FileNames.h"
#include "model/SanitizeFileName.h"
#include "platform/DeleteWhenIdle.h"
#include "platform/Dialogs.h"
#include "platform/Palette.h"
#include "platform/SymbolIcons.h"
#include "store/ContentStore.h"
#include "store/StoragePaths.h"
#include "store/StudioPicture.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Uses pixel size rather than point size, so every style below has a fixed height in
// device-independent pixels.
QFont sized(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Text styles of the card, in device-independent pixels.
QFont callout()
{
    return sized(12);
}
QFont caption()
{
    return sized(11);
}
QFont caption2()
{
    return sized(10);
}
QFont headline()
{
    return sized(13, QFont::DemiBold);
}

// Passes the colour's own alpha along, so a faded colour such as the export gradient's end keeps
// its transparency inside a style sheet.
QString colourCss(const QColor &c)
{
    return palette::rgba(c, c.alphaF());
}

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

// Fades the palette's own WindowText colour by alpha instead of setting a fixed colour, so
// secondary text follows whatever text colour the palette gives, only fainter.
QLabel *label(const QString &text, const QFont &font, double alpha, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, withAlpha(p.color(QPalette::WindowText), alpha));
    l->setPalette(p);
    return l;
}

// Opacities for secondary and tertiary text, given to label().
constexpr double kSecondary = 0.55;
constexpr double kTertiary = 0.35;

// Trims blanks, not line breaks, from both ends.
QString trimBlanks(const QString &text)
{
    // Example: "  Ann\n " skips two leading spaces, then drops the trailing space and stops at the
    // line break, giving "Ann\n". An empty or all-blank string gives an empty string.
    qsizetype start = 0, end = text.size();
    const auto blank = [](QChar c) { return c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r'); };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// The 32 × 20 thumbnail of a welcome slide: its picture filling the box, or
// the kind's symbol on a coral tint.
QPixmap thumbnail(const WelcomeSlide &slide, const QString &brandingFolder, qreal dpr)
{
    // The box is in logical pixels, and the pixmap holds box × dpr device pixels. At dpr 2 that is
    // 64 × 40.
    const QSize box(32, 20);
    QPixmap pixmap(box * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(box)), 3, 3);
    QImage picture;
    if (slide.kind == WelcomeSlide::Kind::image && slide.imageFilename) {
        if (const auto path = filenames::filePathInFolder(brandingFolder, *slide.imageFilename)) {
            // The picture is requested at twice the device size, 128 × 80 at dpr 2. A failed read
            // yields a null image, which falls through to the symbol below.
            picture = studiopicture::readStudioPicture(*path, box * dpr * 2).valueOr(QImage());
        }
    }
    if (!picture.isNull()) {
        painter.setClipPath(rounded);
        // Expanding fills the whole box and overflows one side. A 300 × 200 picture becomes 32 ×
        // 21.33, placed at y −0.67, and the rounded clip trims the overflow.
        const QSizeF filled = QSizeF(picture.size()).scaled(QSizeF(box), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(
            QRectF(QPointF((box.width() - filled.width()) / 2, (box.height() - filled.height()) / 2), filled), picture);
        return pixmap;
    }
    // Reached for every non-image slide, and also for an image slide whose file is missing or
    // unreadable.
    const QColor coral = palette::coral();
    painter.fillPath(rounded, withAlpha(coral, 0.1));
    const QString symbol = slide.kind == WelcomeSlide::Kind::customerName ? QStringLiteral("person.text.rectangle")
                                                                          : QStringLiteral("camera.badge.ellipsis");
    const int side = 12;
    // Centres the 12 px symbol in the 32 × 20 box, at (10, 4).
    painter.drawPixmap(
        QPointF((box.width() - side) / 2.0, (box.height() - side) / 2.0), symbolicons::symbolPixmap(symbol, coral, side, dpr));
    return pixmap;
}

} // namespace

// The exporter is given the music and branding folders from the store's paths and lives exactly as
// long as this tab.
SlideshowExportTab::SlideshowExportTab(ContentStore &store, Dialogs &dialogs, RevealFile reveal, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_reveal(std::move(reveal))
    , m_exporter({ store.environment().paths.musicFolder(), store.environment().paths.brandingFolder() })
{
    const QColor coral = palette::coral();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto *intro = label(QStringLiteral("Save the Show as an MP4 — welcome slides, crossfades and music, exactly as it "
                                       "plays. Great for sending or sharing the client's gallery."),
        callout(), kSecondary, this);
    intro->setWordWrap(true);
    column->addWidget(intro);

    // Fixed container whose layout, m_welcomeBox, rebuildWelcomeList empties and refills on every
    // store change.
    auto *welcome = new QWidget(this);
    m_welcomeBox = new QVBoxLayout(welcome);
    m_welcomeBox->setContentsMargins(0, 0, 0, 0);
    m_welcomeBox->setSpacing(14);
    column->addWidget(welcome);

    // Quality: two segments bound to the size.
    auto *qualityRow = new QHBoxLayout;
    qualityRow->setSpacing(12);
    auto *segments = new QWidget(this);
    segments->setFixedWidth(220);
    segments->setAccessibleName(QStringLiteral("Quality"));
    auto *segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    m_hd = new QPushButton(QStringLiteral("1080p HD"), segments);
    m_uhd = new QPushButton(QStringLiteral("4K UHD"), segments);
    // Auto-exclusive buttons that share the segments parent act as a radio pair. m_quality stays
    // the source of truth, and updateQualityButtons re-syncs the checks from it.
    for (QPushButton *button : { m_hd, m_uhd }) {
        button->setCheckable(true);
        button->setAutoExclusive(true);
        segmentRow->addWidget(button, 1);
    }
    // One control of two halves; the chosen half stands out in the base colour.
    segments->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid %1; padding: 4px 8px; background: %2; color: palette(text); }"
                       "QPushButton:checked { background: palette(base); font-weight: 600; }")
            .arg(palette::rgba(palette::grey(), 0.35), palette::rgba(palette::grey(), 0.1)));
    // Only the outer corners are rounded. The UHD half drops its left border so the two halves
    // share one dividing line.
    m_hd->setStyleSheet(QStringLiteral("border-top-left-radius: 6px; border-bottom-left-radius: 6px;"));
    m_uhd->setStyleSheet(QStringLiteral("border-top-right-radius: 6px; border-bottom-right-radius: 6px;"
                                        " border-left: none;"));
    // A click records the quality first, then re-checks both halves from m_quality.
    connect(m_hd, &QPushButton::clicked, this, [this] {
        m_quality = SlideshowExporter::Quality::hd;
        updateQualityButtons();
    });
    connect(m_uhd, &QPushButton::clicked, this, [this] {
        m_quality = SlideshowExporter::Quality::uhd;
        updateQualityButtons();
    });
    qualityRow->addWidget(segments);
    qualityRow->addStretch(1);
    m_photoCount = label(QString(), caption(), kTertiary, this);
    qualityRow->addWidget(m_photoCount);
    column->addLayout(qualityRow);

    // The export button, or the progress while exporting.
    m_export = new QPushButton(QStringLiteral("Export video…"), this);
    m_export->setFont(headline());
    m_export->setIcon(symbolicons::symbolIcon(QStringLiteral("square.and.arrow.up"), Qt::white, 16));
    m_export->setCursor(Qt::PointingHandCursor);
    m_export->setFlat(true);
    const QColor faded = withAlpha(coral, 0.78);
    m_export->setStyleSheet(QStringLiteral("QPushButton { color: white; padding: 10px 18px; border: none; border-radius: 11px;"
                                           " background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2); }"
                                           "QPushButton:disabled { background: %3; }")
                                .arg(colourCss(coral), colourCss(faded), palette::rgba(palette::grey(), 0.25)));
    connect(m_export, &QPushButton::clicked, this, &SlideshowExportTab::exportSlideshow);
    auto *exportRow = new QHBoxLayout;
    exportRow->addWidget(m_export);
    exportRow->addStretch(1);
    column->addLayout(exportRow);

    m_progressBox = new QWidget(this);
    auto *progressColumn = new QVBoxLayout(m_progressBox);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    progressColumn->setSpacing(6);
    m_progress = new QProgressBar(m_progressBox);
    // Per-mille range, so updateExportRow can show progress finer than whole percent: 0.4567
    // becomes 457.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    progressColumn->addWidget(m_progress);
    auto *statusRow = new QHBoxLayout;
    m_status = label(QString(), caption(), kSecondary, m_progressBox);
    m_percent = label(QString(), caption(), kSecondary, m_progressBox);
    // Room for "100%", so the row does not shift as the digits change.
    m_percent->setMinimumWidth(m_percent->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), m_progressBox);
    // Only sets the shared flag. The run then ends through finished with a cancelled error, which
    // onFinished passes over without a message.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_exporter.setCancelFlag(true); });
    statusRow->addWidget(m_status);
    statusRow->addStretch(1);
    statusRow->addWidget(m_percent);
    statusRow->addWidget(m_cancel);
    progressColumn->addLayout(statusRow);
    column->addWidget(m_progressBox);

    // After an export: where the video went, and a way back to it.
    m_savedBox = new QWidget(this);
    auto *savedColumn = new QVBoxLayout(m_savedBox);
    savedColumn->setContentsMargins(0, 0, 0, 0);
    savedColumn->setSpacing(4);
    auto *savedRow = new QHBoxLayout;
    savedRow->setSpacing(8);
    auto *tick = new QLabel(m_savedBox);
    // Rendered once, at the device pixel ratio the tab has when it is built.
    tick->setPixmap(symbolicons::symbolPixmap(QStringLiteral("checkmark.circle.fill"), coral, 14, devicePixelRatioF()));
    savedRow->addWidget(tick);
    m_saved = label(QString(), callout(), 0.85, m_savedBox);
    savedRow->addWidget(m_saved);
    m_showInFolder = new QPushButton(QStringLiteral("Show in Folder"), m_savedBox);
    m_showInFolder->setFlat(true);
    m_showInFolder->setFont(callout());
    m_showInFolder->setCursor(Qt::PointingHandCursor);
    m_showInFolder->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0; }").arg(colourCss(coral)));
    connect(m_showInFolder, &QPushButton::clicked, this, &SlideshowExportTab::revealSaved);
    savedRow->addWidget(m_showInFolder);
    savedRow->addStretch(1);
    savedColumn->addLayout(savedRow);
    m_where = label(QString(), caption(), kSecondary, m_savedBox);
    m_where->setWordWrap(true);
    // Selectable so the path can be copied when no file manager could show it.
    m_where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until a reveal fails; onFinished hides it again after each new export.
    m_where->hide();
    savedColumn->addWidget(m_where);
    m_savedBox->hide();
    column->addWidget(m_savedBox);

    // All three exporter properties refresh the whole row, since button, progress and saved line
    // depend on one another.
    connect(&m_exporter, &SlideshowExporter::isExportingChanged, this, &SlideshowExportTab::updateExportRow);
    connect(&m_exporter, &SlideshowExporter::progressChanged, this, &SlideshowExportTab::updateExportRow);
    connect(&m_exporter, &SlideshowExporter::statusTextChanged, this, &SlideshowExportTab::updateExportRow);
    connect(&m_exporter, &SlideshowExporter::finished, this, &SlideshowExportTab::onFinished);
    // Any change to settings, items or the customer name rebuilds the welcome list, the count and
    // the row.
    connect(&m_store, &ContentStore::settingsChanged, this, &SlideshowExportTab::rebuild);
    connect(&m_store, &ContentStore::itemsChanged, this, &SlideshowExportTab::rebuild);
    connect(&m_store, &ContentStore::itemsUpdated, this, &SlideshowExportTab::rebuild);
    connect(&m_store, &ContentStore::customerNameChanged, this, &SlideshowExportTab::rebuild);
    // Fills the card once, before any store signal arrives.
    rebuild();
}

QString SlideshowExportTab::proposedFileName(const QString &customerName)
{
    const QString trimmed = trimBlanks(customerName);
    // Example: "  Ann Lee " trims to "Ann Lee", giving "Ann Lee Slideshow", which is sanitised and
    // gets ".mp4".
    const QString base = trimmed.isEmpty() ? QStringLiteral("Slideshow") : trimmed + QStringLiteral(" Slideshow");
    return sanitizefilename::sanitizeFileName(base) + QStringLiteral(".mp4");
}

QString SlideshowExportTab::savedText(const QString &path)
{
    // Only the file name goes in the quotes; the folder is left out.
    return QStringLiteral("Saved \u201C") + QFileInfo(path).fileName() + QStringLiteral("\u201D");
}

QString SlideshowExportTab::photoCountText(qsizetype count)
{
    // Singular only for exactly 1, so 0 reads "0 photos".
    return QString::number(count) + QStringLiteral(" photo") + (count == 1 ? QString() : QStringLiteral("s"));
}

QString SlideshowExportTab::percentText(double progress)
{
    // Truncation means "100%" appears only once progress reaches 1, which the exporter publishes
    // only on success; rendering reports stay below 0.88 and music starts at 0.9.
    return QString::number(qint64(std::trunc(progress * 100))) + QStringLiteral("%");
}

void SlideshowExportTab::rebuild()
{
    // The welcome list comes first, then the quality checks and the row. updateExportRow also
    // re-evaluates whether the export button is enabled, since the items may have changed.
    rebuildWelcomeList();
    m_photoCount->setText(photoCountText(qsizetype(m_store.items().size())));
    updateQualityButtons();
    updateExportRow();
}

void SlideshowExportTab::rebuildWelcomeList()
{
    // The old rows go to emptyLayoutWhenIdle, so the pointers to them in m_noneAll and m_toggles
    // are dropped here and replaced as the new rows are built.
    deletewhenidle::emptyLayoutWhenIdle(m_welcomeBox);
    m_noneAll = nullptr;
    m_toggles.clear();
    const auto &slides = m_store.settings().welcomeSlides;
    QWidget *box = m_welcomeBox->parentWidget();
    // With no slides there is no header, so m_noneAll stays null, which updateToggles allows for.
    if (slides.empty()) {
        auto *hint = label(QStringLiteral("No welcome slides set up — add them in Settings → Display to include an intro."),
            caption2(), kTertiary, box);
        hint->setWordWrap(true);
        m_welcomeBox->addWidget(hint);
        return;
    }
    auto *header = new QWidget(box);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(label(QStringLiteral("Welcome slides to include"), caption(), kSecondary, header));
    headerRow->addStretch(1);
    // Reads "None" while every slide is included and "All" once any slide is excluded.
    m_noneAll = new QPushButton(m_excluded.isEmpty() ? QStringLiteral("None") : QStringLiteral("All"), header);
    m_noneAll->setFlat(true);
    m_noneAll->setFont(caption());
    m_noneAll->setCursor(Qt::PointingHandCursor);
    m_noneAll->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 0; }").arg(colourCss(palette::coral())));
    // Excludes every current slide when none are excluded; otherwise clears the set, so a partial
    // selection goes back to all.
    connect(m_noneAll, &QPushButton::clicked, this, [this] {
        if (m_excluded.isEmpty()) {
            for (const WelcomeSlide &slide : m_store.settings().welcomeSlides)
                m_excluded.insert(slide.id);
        } else {
            m_excluded.clear();
        }
        updateToggles();
    });
    headerRow->addWidget(m_noneAll);
    m_welcomeBox->addWidget(header);

    auto *list = new QWidget(box);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(5);
    for (const WelcomeSlide &slide : slides)
        rows->addWidget(welcomeRow(slide));
    m_welcomeBox->addWidget(list);
}

QWidget *SlideshowExportTab::welcomeRow(const WelcomeSlide &slide)
{
    // Created without a parent; it is reparented when rebuildWelcomeList adds it to the list
    // layout.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *toggle = new QCheckBox(row);
    // Checked unless the id is in m_excluded, so choices carry over from the rows that rebuild
    // replaced.
    toggle->setChecked(!m_excluded.contains(slide.id));
    toggle->setAccessibleName(slide.displayName());
    const QUuid id = slide.id;
    // Captures the id by value rather than the slide, whose vector is replaced when settings
    // change.
    connect(toggle, &QCheckBox::toggled, this, [this, id](bool on) {
        if (on)
            m_excluded.remove(id);
        else
            m_excluded.insert(id);
        updateToggles();
    });
    m_toggles.push_back({ id, toggle });
    layout->addWidget(toggle);
    auto *thumb = new QLabel(row);
    thumb->setFixedSize(32, 20);
    thumb->setPixmap(thumbnail(slide, m_store.environment().paths.brandingFolder(), devicePixelRatioF()));
    layout->addWidget(thumb);
    layout->addWidget(label(slide.displayName(), callout(), 0.85, row));
    const QString customer = m_store.customerDisplayName();
    // The customer's name is shown only beside a customer-name slide, and only when it is not
    // blank.
    if (slide.kind == WelcomeSlide::Kind::customerName && !customer.trimmed().isEmpty())
        layout->addWidget(label(QStringLiteral("· ") + customer, callout(), kSecondary, row));
    layout->addStretch(1);
    // Whole seconds, truncated: 4.7 shows "4s". A NaN or infinite duration shows "0s".
    const double seconds = std::isfinite(slide.duration) ? std::trunc(slide.duration) : 0;
    layout->addWidget(label(QString::number(qint64(seconds)) + QStringLiteral("s"), caption2(), kTertiary, row));
    return row;
}

void SlideshowExportTab::updateToggles()
{
    for (const auto &[id, toggle] : m_toggles) {
        // Blocks toggled while syncing, so setChecked does not run the row handler, which would
        // edit m_excluded and call back into this loop.
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(!m_excluded.contains(id));
    }
    if (m_noneAll)
        m_noneAll->setText(m_excluded.isEmpty() ? QStringLiteral("None") : QStringLiteral("All"));
}

void SlideshowExportTab::updateQualityButtons()
{
    m_hd->setChecked(m_quality == SlideshowExporter::Quality::hd);
    m_uhd->setChecked(m_quality == SlideshowExporter::Quality::uhd);
}

void SlideshowExportTab::updateExportRow()
{
    const bool exporting = m_exporter.isExporting();
    // The button hides while exporting and is enabled only when the store has photos. The saved
    // line needs both an idle exporter and a video already written.
    m_export->setVisible(!exporting);
    m_export->setEnabled(!m_store.items().empty());
    m_progressBox->setVisible(exporting);
    m_savedBox->setVisible(!exporting && !m_savedPath.isEmpty());
    m_progress->setValue(int(std::lround(m_exporter.progress() * 1000)));
    m_status->setText(m_exporter.statusText());
    m_percent->setText(percentText(m_exporter.progress()));
}

// Keeps the settings' order, which is the order the slides open the video.
std::vector<WelcomeSlide> SlideshowExportTab::includedSlides() const
{
    std::vector<WelcomeSlide> slides;
    for (const WelcomeSlide &slide : m_store.settings().welcomeSlides) {
        if (!m_excluded.contains(slide.id))
            slides.push_back(slide);
    }
    return slides;
}

void SlideshowExportTab::exportSlideshow()
{
    // Ignores the action while a run is going, before any dialog opens.
    if (m_exporter.isExporting())
        return;
    SavePanelRequest request;
    request.message = QStringLiteral("Save the slideshow video");
    request.proposedName = proposedFileName(m_store.customerName());
    request.nameFilters = { QStringLiteral("MPEG-4 movie (*.mp4)") };
    request.defaultSuffix = QStringLiteral("mp4");
    const std::optional<QString> chosen = m_dialogs.savePanel(request);
    if (!chosen)
        return;
    // Kept for onFinished, which learns only whether the export succeeded, not where it went.
    m_destination = *chosen;
    const std::vector<WelcomeSlide> slides = includedSlides();
    // includeIntro is true only when at least one slide is included. An error returned at once,
    // such as noPhotos, goes through onFinished just as a finished run's error would.
    if (const auto error = m_exporter.exportSlideshow(m_store.slideshowItems(), m_store.settings(), m_store.customerDisplayName(),
            slides, !slides.empty(), m_quality, m_destination))
        onFinished(error);
}

void SlideshowExportTab::onFinished(const std::optional<SlideshowExportError> &error)
{
    // Success records the path, hides any earlier reveal-failure text and opens the new video in
    // the file manager straight away.
    if (!error) {
        m_savedPath = m_destination;
        m_saved->setText(savedText(m_savedPath));
        m_where->hide();
        updateExportRow();
        revealSaved();
        return;
    }
    updateExportRow();
    // A cancelled export only refreshes the row; the photographer asked for it, so no message is
    // shown.
    if (error->kind == SlideshowExportError::Kind::cancelled)
        return;
    emit messageRequested(QStringLiteral("Couldn't export the video: ") + error->description());
}

void SlideshowExportTab::revealSaved()
{
    if (!m_reveal || m_savedPath.isEmpty())
        return;
    // The QPointer and the captured path let a late callback do nothing if the tab is gone or a
    // newer export has replaced the saved path.
    m_reveal(m_savedPath, [guard = QPointer<SlideshowExportTab>(this), path = m_savedPath] {
        if (!guard || guard->m_savedPath != path)
            return;
        guard->m_where->setText(filereveal::revealFailedText(path));
        guard->m_where->show();
    });
}
