/*
 * A popup with Playback, Intro Slides and Music sections, built from the store's settings. Each
 * control copies the settings, changes one field and writes them back through changeSettings. The
 * store's settingsChanged then either only refreshes the music summary, when the fields that shape
 * the controls are unchanged, or queues a full rebuild. The intro slide ticks edit the caller's
 * set of disabled ids instead of the settings. The popup sizes itself to its content up to
 * maximumHeight and scrolls beyond that; requests for more settings or songs are passed on as
 * signals.
 */
#include "PlaybackPopover.h"

#include "PlaybackTiming.h"

#include "platform/DeleteWhenIdle.h"
#include "platform/Palette.h"
#include "platform/SymbolIcons.h"
#include "platform/WidgetInk.h"
#include "store/ContentStore.h"
#include "store/StoragePaths.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

QLabel *headline(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(widgetink::sized(label->font(), 13, QFont::DemiBold));
    return label;
}

QLabel *caption(const QString &text, QWidget *reference)
{
    auto *label = new QLabel(text);
    label->setFont(widgetink::sized(label->font(), 10));
    // The caption's ink is a faded colour derived from reference.
    widgetink::set(label, widgetink::faded(reference, 0.55f));
    label->setWordWrap(true);
    return label;
}

QLabel *symbolLabel(const QString &symbol, const QColor &colour, int size = 14)
{
    auto *label = new QLabel;
    // The pixmap is drawn at the label's device pixel ratio.
    label->setPixmap(symbolPixmap(symbol, colour, size, label->devicePixelRatioF()));
    return label;
}

// A symbol and a text side by side.
QWidget *labelRow(const QString &symbol, const QString &text, const QColor &colour)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(symbolLabel(symbol, colour));
    auto *label = new QLabel(text);
    widgetink::set(label, colour);
    label->setObjectName(QStringLiteral("rowText"));
    line->addWidget(label);
    line->addStretch(1);
    return row;
}

// Returns the box and hands back its layout through the reference parameter, which callers pass in
// as nullptr.
QWidget *section(QVBoxLayout *&column, int spacing)
{
    auto *box = new QWidget;
    column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return box;
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain line frame draws in its foreground colour, so the style sheet sets that to grey at
    // 30 % opacity.
    line->setStyleSheet(QStringLiteral("color: %1;").arg(palette::rgba(palette::grey(), 0.3)));
    return line;
}

// A stepper with its value shown as text ("5.5s per slide"): up and down
// arrows that move the value by step within its bounds.
QWidget *stepper(const QString &symbol, double value, double minimum, double maximum, double step, QString (*format)(double),
    const QColor &ink, std::function<void(double)> changed)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(symbolLabel(symbol, ink));
    auto *text = new QLabel(format(value));
    text->setObjectName(QStringLiteral("stepperText"));
    line->addWidget(text, 1);
    // The value is shared, so both arrows, the label and the callback all work from the same
    // current value.
    auto current = std::make_shared<double>(value);
    const auto move = [=](int direction) {
        // Whole steps from the minimum, so the value never drifts.
        const double next
            = std::clamp(std::round((*current + direction * step - minimum) / step) * step + minimum, minimum, maximum);
        if (next == *current)
            return;
        *current = next;
        text->setText(format(next));
        changed(next);
    };
    for (const auto &[arrow, direction] : { std::pair { Qt::DownArrow, -1 }, std::pair { Qt::UpArrow, 1 } }) {
        auto *button = new QToolButton;
        button->setArrowType(arrow);
        button->setAutoRaise(true);
        // Holding an arrow down keeps emitting clicked, so the value keeps stepping.
        button->setAutoRepeat(true);
        button->setFixedSize(20, 18);
        const int d = direction;
        QObject::connect(button, &QToolButton::clicked, row, [move, d] { move(d); });
        line->addWidget(button);
    }
    return row;
}

} // namespace

// disabledIntroIDs is held by reference, so it must outlive the popover.
PlaybackPopover::PlaybackPopover(ContentStore &store, QSet<QUuid> &disabledIntroIDs, int photoCount, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_store(store)
    , m_disabledIntroIDs(disabledIntroIDs)
    , m_photoCount(photoCount)
{
    setObjectName(QStringLiteral("playbackPopover"));
    setFrameShape(QFrame::StyledPanel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(16);
    // The width includes the 16 px margin on each side.
    m_content->setFixedWidth(contentWidth + 32);
    scroll->setWidget(m_content);
    connect(&store, &ContentStore::settingsChanged, this, &PlaybackPopover::settingsChanged);
    rebuild();
}

void PlaybackPopover::setPhotoCount(int count)
{
    // An unchanged count skips the rebuild.
    if (count == m_photoCount)
        return;
    m_photoCount = count;
    rebuild();
}

template <typename Change> void PlaybackPopover::changeSettings(Change change)
{
    // Each change writes the whole settings object back, which makes the store emit
    // settingsChanged.
    AppSettings settings = m_store.settings();
    change(settings);
    m_store.setSettings(settings);
}

void PlaybackPopover::settingsChanged()
{
    const AppSettings &now = m_store.settings();
    // The slide and dissolve durations and the music volume are not compared. Changing them only
    // refreshes the summary, and their controls, which already show the new value, stay in place.
    const bool sameControls = now.autoSlideshow == m_built.autoSlideshow && now.showWelcomeSlides == m_built.showWelcomeSlides
        && now.welcomeSlides == m_built.welcomeSlides && now.musicTracks == m_built.musicTracks
        && now.musicPath == m_built.musicPath && now.autoMinPerSlide == m_built.autoMinPerSlide
        && now.autoMaxPerSlide == m_built.autoMaxPerSlide;
    if (sameControls) {
        updateSummary();
        return;
    }
    // The control that changed the settings may be among those replaced.
    QMetaObject::invokeMethod(this, &PlaybackPopover::rebuild, Qt::QueuedConnection);
}

void PlaybackPopover::updateSummary()
{
    const AppSettings &settings = m_store.settings();
    // The run time uses the photo count and only the intro slides that are not ticked off.
    const double runTime = showRunTime(settings, m_photoCount, enabledIntroSlides(settings, m_disabledIntroIDs));
    // m_summary is null until the first musicSection has been built.
    if (m_summary)
        m_summary->setText(musicSummary(settings, runTime));
}

void PlaybackPopover::rebuild()
{
    // This snapshot is what settingsChanged compares against to decide whether to rebuild.
    m_built = m_store.settings();
    emptyLayoutWhenIdle(m_column);
    for (QWidget *part : { playbackSection(), static_cast<QWidget *>(divider()), introSection(),
             static_cast<QWidget *>(divider()), musicSection() }) {
        m_column->addWidget(part);
        // Shown now, not later, so that the size below counts it.
        part->show();
    }
    m_column->addStretch(1);
    m_column->activate();
    // The popup is 2 px larger than the content. Above maximumHeight its height is capped, and the
    // content's minimum height keeps the full column so that the scroll area scrolls it.
    const int width = m_content->width();
    const int wanted
        = (m_column->hasHeightForWidth() ? m_column->totalHeightForWidth(width) : m_column->totalSizeHint().height()) + 2;
    m_content->setMinimumHeight(wanted - 2);
    setFixedSize(width + 2, std::min(maximumHeight, wanted));
}

QWidget *PlaybackPopover::playbackSection()
{
    QVBoxLayout *column = nullptr;
    QWidget *box = section(column, 14);
    const AppSettings &settings = m_store.settings();
    const QColor ink = palette().color(QPalette::WindowText);
    column->addWidget(headline(QStringLiteral("Playback")));
    auto *autoBox = new QCheckBox(QStringLiteral("Auto — time the show to the song"));
    // Each control gets its value before its handler is connected, so setting it up writes nothing
    // back.
    autoBox->setChecked(settings.autoSlideshow);
    connect(
        autoBox, &QCheckBox::toggled, this, [this](bool on) { changeSettings([on](AppSettings &s) { s.autoSlideshow = on; }); });
    column->addWidget(autoBox);
    // With auto timing, the timing's kind picks the icon and colour; a show that is too long is
    // shown in red.
    if (settings.autoSlideshow) {
        const AutoTiming timing = autoSecondsPerSlide(settings, m_store.environment().paths.musicFolder(), m_photoCount);
        const QString text = autoTimingLabel(timing);
        switch (timing.kind) {
        case AutoTiming::Kind::seconds:
            column->addWidget(labelRow(QStringLiteral("wand.and.stars"), text, ink));
            break;
        case AutoTiming::Kind::tooLong:
            column->addWidget(labelRow(QStringLiteral("exclamationmark.triangle"), text, palette::red()));
            break;
        case AutoTiming::Kind::needsMusic:
            column->addWidget(labelRow(QStringLiteral("music.note"), text, ink));
            break;
        }
    } else {
        // The per-slide duration steps from 1 to 20 seconds in halves.
        column->addWidget(stepper(QStringLiteral("timer"), settings.slideDuration, 1.0, 20.0, 0.5, &paceLabel, ink,
            [this](double v) { changeSettings([v](AppSettings &s) { s.slideDuration = v; }); }));
    }
    // The dissolve steps from 0.2 to 6 seconds in tenths.
    column->addWidget(stepper(QStringLiteral("circle.dotted"), settings.dissolveDuration, 0.2, 6.0, 0.1, &dissolveLabel, ink,
        [this](double v) { changeSettings([v](AppSettings &s) { s.dissolveDuration = v; }); }));
    return box;
}

QWidget *PlaybackPopover::introSection()
{
    QVBoxLayout *column = nullptr;
    QWidget *box = section(column, 10);
    const AppSettings &settings = m_store.settings();
    column->addWidget(headline(QStringLiteral("Intro Slides")));
    auto *show = new QCheckBox(QStringLiteral("Play intro slides before the photos"));
    show->setChecked(settings.showWelcomeSlides);
    connect(
        show, &QCheckBox::toggled, this, [this](bool on) { changeSettings([on](AppSettings &s) { s.showWelcomeSlides = on; }); });
    column->addWidget(show);
    if (settings.showWelcomeSlides) {
        if (settings.welcomeSlides.empty())
            column->addWidget(caption(QStringLiteral("No intro slides yet — add some in Settings."), this));
        for (const WelcomeSlide &slide : settings.welcomeSlides) {
            auto *tick = new QCheckBox(introSlideLabel(slide, settings.welcomeSlides));
            tick->setChecked(!m_disabledIntroIDs.contains(slide.id));
            const QUuid id = slide.id;
            // Ticks change only the caller's set, not the settings, so no rebuild follows and only
            // the summary is refreshed.
            connect(tick, &QCheckBox::toggled, this, [this, id](bool on) {
                if (on)
                    m_disabledIntroIDs.remove(id);
                else
                    m_disabledIntroIDs.insert(id);
                updateSummary();
            });
            column->addWidget(tick);
        }
    }
    auto *more = new QPushButton(
        symbolIcon(QStringLiteral("gearshape"), palette().color(QPalette::ButtonText), 14), QStringLiteral("More settings…"));
    connect(more, &QPushButton::clicked, this, &PlaybackPopover::moreSettingsRequested);
    column->addWidget(more, 0, Qt::AlignLeft);
    return box;
}

QWidget *PlaybackPopover::musicSection()
{
    QVBoxLayout *column = nullptr;
    QWidget *box = section(column, 10);
    const AppSettings &settings = m_store.settings();
    const QColor secondary = widgetink::faded(this, 0.55f);

    auto *heading = new QWidget;
    auto *headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->addWidget(headline(QStringLiteral("Music")));
    headingRow->addStretch(1);
    m_summary = caption(QString(), this);
    m_summary->setWordWrap(false);
    m_summary->setObjectName(QStringLiteral("musicSummary"));
    headingRow->addWidget(m_summary);
    updateSummary();
    column->addWidget(heading);

    if (settings.musicTracks.empty()) {
        column->addWidget(caption(QStringLiteral("No songs added yet."), this));
    } else {
        for (const MusicTrack &track : settings.musicTracks) {
            auto *row = new QWidget;
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(8);
            line->addWidget(symbolLabel(QStringLiteral("music.note"), secondary));
            auto *name = new QLabel;
            // Long names are cut in the middle to 170 px; the tooltip keeps the full name.
            name->setText(name->fontMetrics().elidedText(track.filename, Qt::ElideMiddle, 170));
            name->setToolTip(track.filename);
            line->addWidget(name, 1);
            line->addWidget(caption(track.durationText(), this));
            auto *remove = new QToolButton;
            remove->setAutoRaise(true);
            remove->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), secondary, 14));
            remove->setToolTip(QStringLiteral("Remove this song"));
            connect(remove, &QToolButton::clicked, this, [this, track] {
                // The store is changed only after the click handler has returned.
                QMetaObject::invokeMethod(
                    this, [this, track] { m_store.removeMusicTrack(track); }, Qt::QueuedConnection);
            });
            line->addWidget(remove);
            column->addWidget(row);
        }
        auto *volume = new QWidget;
        auto *volumeRow = new QHBoxLayout(volume);
        volumeRow->setContentsMargins(0, 0, 0, 0);
        volumeRow->setSpacing(8);
        volumeRow->addWidget(symbolLabel(QStringLiteral("speaker.fill"), secondary));
        auto *slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 1000);
        // Volume from 0 to 1 maps to 0 to 1000, so 0.7 becomes 700.
        slider->setValue(int(settings.musicVolume * 1000));
        slider->setObjectName(QStringLiteral("volume"));
        connect(slider, &QSlider::valueChanged, this,
            [this](int v) { changeSettings([v](AppSettings &s) { s.musicVolume = v / 1000.0; }); });
        volumeRow->addWidget(slider, 1);
        volumeRow->addWidget(symbolLabel(QStringLiteral("speaker.wave.3.fill"), secondary));
        column->addWidget(volume);
    }
    // The add button is always shown; the volume row appears only when there are songs.
    auto *add = new QPushButton(
        symbolIcon(QStringLiteral("plus"), palette().color(QPalette::ButtonText), 14), QStringLiteral("Add songs…"));
    connect(add, &QPushButton::clicked, this, &PlaybackPopover::addSongsRequested);
    column->addWidget(add, 0, Qt::AlignLeft);
    return box;
}
