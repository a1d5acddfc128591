/*
 * Shows one session photo fitted on black, with a fading heart for favourites. The interactive
 * copy adds a top bar, a key legend and navigation buttons, and handles keys, clicks and the
 * quick-tag panel; the mirror copy only paints and takes neither mouse nor focus. Both copies
 * redraw through showState on every session and store change signal. The photo is looked up in the
 * store by the session's id each time, so edits made through ChooseCommands show at once, and a
 * photo that has left the store shows "No image". Closing is left to the onClose callback.
 */
#include "ReviewerView.h"

#include "BucketLook.h"
#include "ChooseCommands.h"
#include "CompareLayout.h"
#include "QuickTag.h"
#include "QuickTagPanel.h"
#include "ReviewerKeyCommand.h"
#include "ReviewerSession.h"

#include "model/Colour.h"
#include "platform/DeleteWhenIdle.h"
#include "platform/KeyCharacters.h"
#include "platform/Palette.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "store/ContentStore.h"
#include "store/ImageCache.h"

#include <QFontDatabase>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {
constexpr int kLegendWidth = 246;
// Cells are 54 wide with 6 between them, so the columns that fit are (246 + 6) / (54 + 6) = 252 /
// 60 = 4.
constexpr int kLegendColumns = (kLegendWidth + 6) / (54 + 6);
constexpr int kLegendPadding = 8; // the backing round the legend

QColor tagColour(const TagDef &tag)
{
    // A tag without a colour falls back to the palette blue.
    return tag.colorHex ? colour::colourFromHex(*tag.colorHex) : palette::blue();
}

// A capsule of a symbol and white text on a coloured fill.
QWidget *chip(const QString &name, const QString &symbol, const QString &text, const QColor &fill, double alpha, QWidget *parent)
{
    auto *capsule = new QWidget(parent);
    capsule->setObjectName(name);
    // A plain QWidget paints a style sheet background only with this attribute set.
    capsule->setAttribute(Qt::WA_StyledBackground);
    // The rule is scoped to the object name so the icon and label inside keep their own style.
    capsule->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 9px; }").arg(name, palette::rgba(fill, alpha)));
    auto *row = new QHBoxLayout(capsule);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(4);
    QFont font = textstyle::font(textstyle::Style::caption);
    font.setWeight(QFont::Medium);
    auto *icon = new QLabel(capsule);
    icon->setPixmap(symbolicons::symbolPixmap(symbol, Qt::white, 12, capsule->devicePixelRatioF()));
    auto *label = new QLabel(text, capsule);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white;"));
    row->addWidget(icon);
    row->addWidget(label);
    return capsule;
}

void addShadow(QWidget *widget)
{
    auto *shadow = new QGraphicsDropShadowEffect(widget);
    // A dark blurred halo with no offset surrounds every child, so white text and icons stay
    // readable on bright photos.
    shadow->setColor(QColor(0, 0, 0, 178));
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 0);
    widget->setGraphicsEffect(shadow);
}

QPushButton *navButton(const QString &symbol, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setIcon(symbolicons::symbolIcon(symbol, Qt::white, 16));
    button->setFixedSize(40, 30);
    // No focus, so keyboard focus stays on the view for the reviewer keys.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255,255,255,0.18); border: none; border-radius: 8px; }"
                                         "QPushButton:disabled { background: rgba(255,255,255,0.08); }"));
    return button;
}
} // namespace

ReviewerView::ReviewerView(ContentStore &store, ImageCache &cache, ReviewerSession &session, bool interactive,
    std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_cache(cache)
    , m_session(session)
    , m_interactive(interactive)
    , m_onClose(std::move(onClose))
{
    setObjectName(interactive ? QStringLiteral("reviewerView") : QStringLiteral("reviewerMirror"));
    if (interactive) {
        setFocusPolicy(Qt::StrongFocus);
        makeControls();
    } else {
        // The mirror gets no controls, so the top bar, legend and buttons stay null, and each use
        // of them is guarded by m_interactive.
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The heart's level runs between 0 and 1 over 300 ms; each step repaints, and paintEvent reads
    // it through heartLevel.
    m_heart = new QVariantAnimation(this);
    m_heart->setDuration(300);
    m_heart->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_heart, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // Any session or store change recomputes everything shown, since the heart, chips, legend and
    // back button depend on both.
    const auto changed = [this] { showState(); };
    connect(&session, &ReviewerSession::indexChanged, this, changed);
    connect(&session, &ReviewerSession::marksChanged, this, changed);
    for (const auto signal : { &ContentStore::itemsChanged, &ContentStore::settingsChanged, &ContentStore::folioTagsChanged })
        connect(&store, signal, this, changed);
    connect(&store, &ContentStore::itemsRemoved, this, changed);
    connect(&store, &ContentStore::itemsUpdated, this, changed);
    // The first call fills the bar and legend before the view is shown.
    showState();
}

void ReviewerView::makeControls()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);

    m_topBar = new QWidget(this);
    m_topBar->setObjectName(QStringLiteral("reviewerTopBar"));
    m_topRow = new QHBoxLayout(m_topBar);
    m_topRow->setContentsMargins(0, 0, 0, 0);
    addShadow(m_topBar);
    column->addWidget(m_topBar);
    // The stretch pushes the bottom row to the lower edge, leaving the photo free between the
    // bars.
    column->addStretch(1);

    auto *bottom = new QWidget(this);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    bottomRow->addStretch(1);
    auto *trailing = new QVBoxLayout;
    trailing->setSpacing(10);
    m_legend = new QWidget(bottom);
    m_legend->setObjectName(QStringLiteral("reviewerLegend"));
    // A dark backing under the keys and their white captions, which would
    // vanish on a light photo.
    m_legend->setAttribute(Qt::WA_StyledBackground);
    m_legend->setStyleSheet(QStringLiteral("#reviewerLegend { background: rgba(0,0,0,0.55); border-radius: 12px; }"));
    // The padding is added on both sides so the grid itself gets kLegendWidth.
    m_legend->setFixedWidth(kLegendWidth + 2 * kLegendPadding);
    m_legendGrid = new QGridLayout(m_legend);
    m_legendGrid->setContentsMargins(kLegendPadding, kLegendPadding, kLegendPadding, kLegendPadding);
    m_legendGrid->setSpacing(6);
    trailing->addWidget(m_legend, 0, Qt::AlignRight);

    auto *nav = new QHBoxLayout;
    nav->setSpacing(10);
    m_back = navButton(QStringLiteral("chevron.left"), bottom);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_forward = navButton(QStringLiteral("chevron.right"), bottom);
    m_forward->setObjectName(QStringLiteral("forwardButton"));
    m_close = new QPushButton(symbolicons::symbolIcon(QStringLiteral("xmark"), Qt::white, 12), QStringLiteral("Close"), bottom);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setStyleSheet(QStringLiteral("QPushButton { color: white; background: rgba(255,255,255,0.18); border: none; "
                                          "border-radius: 14px; padding: 7px 12px; }"));
    connect(m_back, &QPushButton::clicked, this, &ReviewerView::previous);
    connect(m_forward, &QPushButton::clicked, this, &ReviewerView::next);
    connect(m_close, &QPushButton::clicked, this, [this] { m_onClose(); });
    nav->addStretch(1);
    nav->addWidget(m_back);
    nav->addWidget(m_forward);
    nav->addWidget(m_close);
    trailing->addLayout(nav);
    bottomRow->addLayout(trailing);
    addShadow(bottom);
    column->addWidget(bottom);
}

std::optional<ImageItem> ReviewerView::currentItem() const
{
    const qsizetype i = m_session.index();
    // An index outside the session's list gives no photo.
    if (i < 0 || i >= qsizetype(m_session.items().size()))
        return std::nullopt;
    const QUuid id = m_session.items()[size_t(i)].id;
    // The store's current copy is returned, not the one taken at opening, so decisions, favourites
    // and tags show as they are now; a photo no longer in the store gives nullopt. This is a
    // linear scan on every call.
    for (const ImageItem &item : m_store.items()) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

QImage ReviewerView::currentImage() const
{
    const std::optional<ImageItem> item = currentItem();
    // No photo gives a null image, which paintEvent draws as "No image" and photoRect turns into
    // an empty rect.
    return item ? m_cache.image(item->displayPath) : QImage();
}

QRectF ReviewerView::photoRect() const
{
    const QImage image = currentImage();
    // This uses the same fit as paintEvent, so clicks are tested against exactly where the photo
    // is drawn.
    return image.isNull() ? QRectF() : comparelayout::aspectFit(QSizeF(image.size()), QRectF(rect()));
}

void ReviewerView::next()
{
    // At the last photo, moving on closes the reviewer through onClose instead of wrapping round.
    if (!m_session.next())
        m_onClose();
}

void ReviewerView::previous()
{
    m_session.previous();
}

bool ReviewerView::keyPress(const ChooseKeyPress &press)
{
    // The mirror never handles keys and returns false, so they go on to the base handler.
    if (!m_interactive)
        return false;
    const std::optional<ImageItem> item = currentItem();
    const ReviewerKeyCommand command
        = ReviewerKeyCommand::of(press, item.has_value(), !m_quickTag.isNull(), m_store.settings().tags);
    using Action = ReviewerKeyCommand::Action;
    switch (command.action) {
    case Action::pass:
        return false;
    case Action::markAll:
        m_session.markAll();
        break;
    case Action::markNone:
        m_session.clearMarks();
        break;
    case Action::quickTag:
        openQuickTag();
        break;
    case Action::decide:
        // item is set whenever a command other than pass comes back, because a press without a
        // photo always passes; deciding then moves on, and at the last photo it closes.
        ChooseCommands(m_store).setDecision({ item->id }, command.decision);
        next();
        break;
    case Action::favourite:
        ChooseCommands(m_store).toggleFavourite({ item->id });
        break;
    case Action::previous:
        previous();
        break;
    case Action::next:
        next();
        break;
    case Action::close:
        m_onClose();
        break;
    case Action::tag:
        ChooseCommands(m_store).toggleTag(command.tag, { item->id });
        break;
    }
    return true;
}

void ReviewerView::keyPressEvent(QKeyEvent *event)
{
    if (keyPress({ event->key(), keycharacters::keyCharacters(*event), event->modifiers() }))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void ReviewerView::mousePressEvent(QMouseEvent *event)
{
    const std::optional<ImageItem> item = currentItem();
    // Only a click inside the drawn photo toggles its mark; clicks on the black margins go to the
    // base handler.
    if (m_interactive && item && photoRect().contains(event->position())) {
        m_session.toggleMark(item->id);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ReviewerView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus is taken on show, so the reviewer keys work without a click first.
    if (m_interactive)
        setFocus(Qt::OtherFocusReason);
}

qsizetype ReviewerView::quickTagTargetCount() const
{
    // With nothing marked, the quick tag acts on the shown photo, so the count is 1.
    return m_session.markedIDs().isEmpty() ? 1 : m_session.markedIDs().size();
}

void ReviewerView::openQuickTag()
{
    if (!m_interactive)
        return;
    // An open panel is replaced, not stacked.
    closeQuickTag();
    m_quickTag = QuickTagPanel::fullScreen(quicktag::targetLine(quickTagTargetCount()), this);
    connect(m_quickTag, &QuickTagPanel::applied, this, &ReviewerView::applyQuickTag);
    connect(m_quickTag, &QuickTagPanel::cancelled, this, &ReviewerView::closeQuickTag);
}

void ReviewerView::closeQuickTag()
{
    // Focus comes back only when a panel was really closed, so keys reach keyPress again.
    if (QuickTagPanel::dismiss(m_quickTag))
        setFocus(Qt::OtherFocusReason);
}

void ReviewerView::applyQuickTag(const QString &typed)
{
    QList<QUuid> targets;
    // Marked photos take precedence over the shown one; with no marks and no photo, an empty list
    // goes to applyQuickTag.
    if (!m_session.markedIDs().isEmpty()) {
        targets = QList<QUuid>(m_session.markedIDs().begin(), m_session.markedIDs().end());
    } else if (const std::optional<ImageItem> item = currentItem()) {
        targets = { item->id };
    }
    ChooseCommands(m_store).applyQuickTag(typed, targets);
    closeQuickTag();
}

double ReviewerView::heartLevel() const
{
    // While running, the level is the animation's current value; otherwise it is 1 or 0 from the
    // last recorded state.
    if (m_heart->state() == QAbstractAnimation::Running)
        return m_heart->currentValue().toDouble();
    return m_heartShown ? 1.0 : 0.0;
}

void ReviewerView::showHeart()
{
    const std::optional<ImageItem> item = currentItem();
    const QUuid id = item ? item->id : QUuid();
    const bool shown = item && item->isFavorite;
    // The heart animates only when the same photo's favourite state flips: pressing F on a
    // non-favourite runs 0 to 1 over 300 ms, while moving to another favourite shows its heart at
    // full size at once.
    if (id != m_heartPhoto) {
        // Another photo: its heart is there at once.
        m_heart->stop();
    } else if (shown != m_heartShown) {
        m_heart->stop();
        m_heart->setStartValue(shown ? 0.0 : 1.0);
        m_heart->setEndValue(shown ? 1.0 : 0.0);
        m_heart->start();
    }
    m_heartPhoto = id;
    m_heartShown = shown;
}

void ReviewerView::showState()
{
    showHeart();
    if (m_interactive) {
        showTopBar();
        showLegend();
        // Forward stays enabled at the last photo, since next then closes the reviewer.
        m_back->setEnabled(m_session.index() > 0);
    }
    update();
}

void ReviewerView::showTopBar()
{
    // A tag chip's remove button may be the sender of the change shown here.
    deletewhenidle::emptyLayoutWhenIdle(m_topRow);
    const std::optional<ImageItem> item = currentItem();
    if (item) {
        auto *name = new QLabel(item->filename, m_topBar);
        name->setStyleSheet(QStringLiteral("color: white;"));
        m_topRow->addWidget(name);
        // For example, index 0 of 12 photos gives "1 / 12"; the total counts every session photo,
        // including any that have left the store.
        auto *counter = new QLabel(QStringLiteral("%1 / %2").arg(m_session.index() + 1).arg(m_session.items().size()), m_topBar);
        counter->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.6);"));
        m_topRow->addWidget(counter);
        // Undecided photos get no decision chip.
        if (item->decision != Decision::undecided) {
            m_topRow->addWidget(chip(QStringLiteral("reviewerDecisionChip"), bucketlook::symbol(item->decision),
                bucketlook::label(item->decision), Qt::white, 0.15, m_topBar));
        }
        for (const TagDef &tag : m_store.tagsForImage(*item)) {
            auto *tagChip = new QWidget(m_topBar);
            tagChip->setObjectName(QStringLiteral("reviewerTagChip"));
            tagChip->setAttribute(Qt::WA_StyledBackground);
            tagChip->setStyleSheet(QStringLiteral("#reviewerTagChip { background: %1; border-radius: 9px; }")
                                       .arg(palette::rgba(tagColour(tag), 0.7)));
            auto *row = new QHBoxLayout(tagChip);
            row->setContentsMargins(8, 3, 8, 3);
            row->setSpacing(5);
            auto *tagName = new QLabel(tag.name, tagChip);
            QFont font = textstyle::font(textstyle::Style::caption);
            font.setWeight(QFont::Medium);
            tagName->setFont(font);
            tagName->setStyleSheet(QStringLiteral("color: white;"));
            row->addWidget(tagName);
            auto *remove = new QToolButton(tagChip);
            remove->setIcon(symbolicons::symbolIcon(QStringLiteral("xmark.circle.fill"), QColor(255, 255, 255, 217), 11));
            remove->setAutoRaise(true);
            remove->setFocusPolicy(Qt::NoFocus);
            remove->setToolTip(QStringLiteral("Remove this tag from the photo"));
            // The tag and the photo id are copied into the action, so the button acts on this
            // photo even after the session moves on.
            const QUuid photoID = item->id;
            connect(remove, &QToolButton::clicked, this,
                [this, tag, photoID] { ChooseCommands(m_store).toggleTag(tag, { photoID }); });
            row->addWidget(remove);
            m_topRow->addWidget(tagChip);
        }
        if (m_session.markedIDs().contains(item->id)) {
            m_topRow->addWidget(chip(QStringLiteral("reviewerMarkedChip"), QStringLiteral("checkmark.circle.fill"),
                QStringLiteral("Marked"), palette().color(QPalette::Highlight), 0.9, m_topBar));
        }
    }
    m_topRow->addStretch(1);
    // The marked count shows whenever anything is marked, also when the shown photo is not marked
    // or there is no photo.
    if (!m_session.markedIDs().isEmpty()) {
        auto *count
            = new QLabel(QString::number(m_session.markedIDs().size()) + QStringLiteral(" marked · press Q to tag"), m_topBar);
        count->setObjectName(QStringLiteral("reviewerMarkedCount"));
        count->setFont(textstyle::font(textstyle::Style::caption));
        count->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.7);"));
        m_topRow->addWidget(count);
    }
}

void ReviewerView::showLegend()
{
    // The legend is rebuilt on each change, so tag keys edited in the settings appear at once.
    deletewhenidle::emptyLayoutWhenIdle(m_legendGrid);
    struct Entry
    {
        QString key;
        QString label;
        QColor colour;
    };
    std::vector<Entry> entries { { QStringLiteral("1"), QStringLiteral("Yes"), bucketlook::colour(Decision::yes) },
        { QStringLiteral("2"), QStringLiteral("Maybe"), bucketlook::colour(Decision::maybe) },
        { QStringLiteral("3"), QStringLiteral("No"), bucketlook::colour(Decision::no) },
        { QStringLiteral("F"), QStringLiteral("♥"), palette::pink() },
        { QStringLiteral("Q"), QStringLiteral("Quicktag"), palette().color(QPalette::Highlight) } };
    for (const TagDef &tag : m_store.settings().tags) {
        // Only studio tags with a key get a cell, and the key is shown in upper case.
        if (!tag.key.isEmpty())
            entries.push_back({ tag.key.toUpper(), tag.name, tagColour(tag) });
    }
    QFont keyFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    keyFont.setPixelSize(13);
    keyFont.setBold(true);
    QFont labelFont = font();
    labelFont.setPixelSize(9);
    const int count = int(entries.size());
    for (int i = 0; i < count; ++i) {
        auto *cell = new QWidget(m_legend);
        cell->setObjectName(QStringLiteral("reviewerLegendEntry"));
        auto *column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(3);
        auto *key = new QLabel(entries[size_t(i)].key, cell);
        key->setFont(keyFont);
        key->setAlignment(Qt::AlignCenter);
        key->setFixedSize(40, 28);
        key->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px;")
                               .arg(palette::rgba(entries[size_t(i)].colour, 0.85)));
        auto *label = new QLabel(entries[size_t(i)].label, cell);
        label->setFont(labelFont);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedWidth(52);
        label->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.85);"));
        column->addWidget(key, 0, Qt::AlignHCenter);
        column->addWidget(label, 0, Qt::AlignHCenter);
        // A short last row keeps to the trailing edge.
        const int row = i / kLegendColumns;
        // With 7 entries and 4 columns, row 0 holds entries 0 to 3 in columns 0 to 3; for row 1,
        // inRow is min(4, 7 - 4) = 3, so entries 4 to 6 go to columns 1 to 3 and column 0 stays
        // empty.
        const int inRow = std::min(kLegendColumns, count - row * kLegendColumns);
        m_legendGrid->addWidget(cell, row, i % kLegendColumns + (kLegendColumns - inRow));
    }
}

void ReviewerView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), Qt::black);
    const std::optional<ImageItem> item = currentItem();
    const QImage image = currentImage();
    // "No image" covers an out-of-range index, a photo gone from the store and any null image from
    // the cache.
    if (image.isNull()) {
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("No image"));
        return;
    }
    p.drawImage(comparelayout::aspectFit(QSizeF(image.size()), QRectF(rect())), image);
    const double level = heartLevel();
    // The heart is centred on the widget rather than the photo, at 120 times the level: a level of
    // 0.5 gives a 60-pixel heart at 0.425 opacity.
    if (level > 0) {
        const double heart = 120 * level;
        const QRectF at(width() / 2.0 - heart / 2.0, height() / 2.0 - heart / 2.0, heart, heart);
        p.setOpacity(0.85 * level);
        p.drawPixmap(
            at.toRect(), symbolicons::symbolPixmap(QStringLiteral("heart.fill"), palette::pink(), 120, devicePixelRatioF()));
        p.setOpacity(1);
    }
}
