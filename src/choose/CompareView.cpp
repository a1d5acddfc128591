/*
 * Draws the compared photos, looked up by the session's ids in the store, in the grid that
 * comparelayout computes for the widget's size. Each paint records where every photo's image area
 * belongs. When the ids change, rearrange takes those areas as starting points and a 200 ms
 * animation moves each photo to its new area. A second animation grows or shrinks the heart of the
 * one photo whose favourite changed. Only the interactive copy reacts to clicks and keys, through
 * CompareKeyCommand, compareactions, ChooseCommands and the quick-tag panel.
 */
#include "CompareView.h"

#include "BucketLook.h"
#include "ChooseCommands.h"
#include "CompareActions.h"
#include "CompareKeyCommand.h"
#include "CompareLayout.h"
#include "CompareSession.h"
#include "QuickTag.h"
#include "QuickTagPanel.h"

#include "platform/KeyCharacters.h"
#include "platform/Palette.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "store/ContentStore.h"
#include "store/ImageCache.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

QColor captionColour(Decision decision)
{
    // Undecided names are white; the rest take their bucket's colour.
    return decision == Decision::undecided ? QColor(Qt::white) : bucketlook::colour(decision);
}
} // namespace

CompareView::CompareView(ContentStore &store, ImageCache &cache, CompareSession &session, bool interactive, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_cache(cache)
    , m_session(session)
    , m_interactive(interactive)
{
    setObjectName(interactive ? QStringLiteral("compareView") : QStringLiteral("compareMirror"));
    if (interactive) {
        setFocusPolicy(Qt::StrongFocus);
    } else {
        setFocusPolicy(Qt::NoFocus);
        // The mirror neither takes focus nor receives clicks, so clicks reach whatever lies
        // beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const auto redraw = [this] { update(); };
    // Runs from 0 to 1; drawnArea reads its value as the share of the way from the old area to the
    // new one.
    m_move = new QVariantAnimation(this);
    m_move->setDuration(200);
    m_move->setEasingCurve(QEasingCurve::InOutQuad);
    m_move->setStartValue(0.0);
    m_move->setEndValue(1.0);
    connect(m_move, &QVariantAnimation::valueChanged, this, redraw);
    // Its start and end values are set for each change in followFavourites.
    m_heart = new QVariantAnimation(this);
    m_heart->setDuration(300);
    m_heart->setEasingCurve(QEasingCurve::OutBack);
    connect(m_heart, &QVariantAnimation::valueChanged, this, redraw);
    // Seeds the known favourites, so the first store change animates only what really changed.
    for (const ImageItem &item : photos()) {
        if (item.isFavorite)
            m_favourites.insert(item.id);
    }
    // Store changes that may touch favourites go through followFavourites to pick the heart to
    // animate; appended or removed items only repaint.
    connect(&session, &CompareSession::idsChanged, this, &CompareView::rearrange);
    connect(&session, &CompareSession::selectedIDChanged, this, redraw);
    connect(&store, &ContentStore::itemsChanged, this, &CompareView::followFavourites);
    connect(&store, &ContentStore::itemsUpdated, this, &CompareView::followFavourites);
    connect(&store, &ContentStore::itemsAppended, this, redraw);
    connect(&store, &ContentStore::itemsRemoved, this, redraw);
}

std::vector<ImageItem> CompareView::photos() const
{
    std::vector<ImageItem> out;
    // Scans the store once per id; ids the store does not hold are dropped, and the session's
    // order is kept.
    for (const QUuid &id : m_session.ids()) {
        for (const ImageItem &item : m_store.items()) {
            if (item.id == id) {
                out.push_back(item);
                break;
            }
        }
    }
    return out;
}

int CompareView::columnCount() const
{
    const std::vector<ImageItem> shown = photos();
    QList<QSizeF> sizes;
    // A null image has size 0 by 0 and so is left out of the mean aspect.
    for (const ImageItem &item : shown)
        sizes.append(QSizeF(m_cache.image(item.displayPath).size()));
    return comparelayout::columnCount(QSizeF(size()), qsizetype(shown.size()), comparelayout::meanAspectRatio(sizes));
}

QList<QRectF> CompareView::imageAreas() const
{
    const qsizetype count = qsizetype(photos().size());
    QList<QRectF> out;
    // Padding slots (photo -1) are skipped, so the i-th area belongs to the i-th photo.
    for (const comparelayout::Cell &cell : comparelayout::cells(QSizeF(size()), count, columnCount())) {
        if (cell.photo >= 0)
            out.append(cell.image);
    }
    return out;
}

void CompareView::rearrange()
{
    // The remaining photos move from where they were drawn to their new room.
    m_fromAreas.clear();
    // Each remaining photo starts from the area it was given at the last paint: m_fromAreas has
    // just been emptied, so drawnArea returns those targets here rather than a half-way position.
    for (auto it = m_shownAreas.cbegin(); it != m_shownAreas.cend(); ++it)
        m_fromAreas.insert(it.key(), drawnArea(it.key()));
    m_move->stop();
    // A hidden grid, or one never painted, just repaints in the new layout.
    if (isVisible() && !m_fromAreas.isEmpty())
        m_move->start();
    update();
}

void CompareView::followFavourites()
{
    QSet<QUuid> now;
    for (const ImageItem &item : photos()) {
        if (item.isFavorite)
            now.insert(item.id);
    }
    // The symmetric difference, the photos that became or stopped being favourites; e.g. {a, b}
    // before and {b, c} now gives {a, c}.
    const QSet<QUuid> changed = (now - m_favourites) + (m_favourites - now);
    m_favourites = now;
    // Only a single change is animated; several at once, or a hidden grid, just repaint.
    if (changed.size() == 1 && isVisible()) {
        m_heartPhoto = *changed.begin();
        m_heart->stop();
        // Grows from 0 to 1 for a new favourite and shrinks from 1 to 0 for a removed one.
        m_heart->setStartValue(now.contains(m_heartPhoto) ? 0.0 : 1.0);
        m_heart->setEndValue(now.contains(m_heartPhoto) ? 1.0 : 0.0);
        m_heart->start();
    }
    update();
}

double CompareView::heartLevel(const ImageItem &item) const
{
    if (item.id == m_heartPhoto && m_heart->state() == QAbstractAnimation::Running)
        return std::max(0.0, m_heart->currentValue().toDouble());
    return item.isFavorite ? 1.0 : 0.0;
}

QRectF CompareView::drawnArea(const QUuid &id) const
{
    // Before the first paint no area is known and this gives an empty rectangle.
    const QRectF to = m_shownAreas.value(id);
    if (m_move->state() != QAbstractAnimation::Running || !m_fromAreas.contains(id))
        return to;
    const double t = m_move->currentValue().toDouble();
    const QRectF from = m_fromAreas.value(id);
    // Linear in t: from (0, 0, 100, 100) to (100, 0, 200, 100) at t 0.5 gives (50, 0, 150, 100).
    return QRectF(from.left() + (to.left() - from.left()) * t, from.top() + (to.top() - from.top()) * t,
        from.width() + (to.width() - from.width()) * t, from.height() + (to.height() - from.height()) * t);
}

void CompareView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), Qt::black);
    const std::vector<ImageItem> shown = photos();
    const QList<QRectF> areas = imageAreas();
    QFont captionFont = textstyle::font(textstyle::Style::caption2);
    // Rebuilt on every paint with the target areas, which rearrange reads as starting points.
    m_shownAreas.clear();
    for (size_t i = 0; i < shown.size() && qsizetype(i) < areas.size(); ++i)
        m_shownAreas.insert(shown[i].id, areas[qsizetype(i)]);
    for (size_t i = 0; i < shown.size() && qsizetype(i) < areas.size(); ++i) {
        const ImageItem &item = shown[i];
        const QRectF area = drawnArea(item.id);
        const QImage image = m_cache.image(item.displayPath);
        if (!image.isNull())
            p.drawImage(comparelayout::aspectFit(QSizeF(image.size()), area), image);
        const double heart = heartLevel(item);
        if (heart > 0) {
            const double side = 36 * heart;
            // The heart is centred 28 pixels in from the area's top right corner; at level 0.5 its
            // side is 18.
            const QRectF at(area.right() - 10 - 18 - side / 2, area.top() + 10 + 18 - side / 2, side, side);
            // Opacity stops at 0.9 even while the overshoot lifts the level above 1.
            p.setOpacity(0.9 * std::min(heart, 1.0));
            p.drawPixmap(
                at.toRect(), symbolicons::symbolPixmap(QStringLiteral("heart.fill"), palette::pink(), 36, devicePixelRatioF()));
            p.setOpacity(1);
        }
        if (m_session.selectedID() == item.id) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 3));
            p.setBrush(Qt::NoBrush);
            // Inset by half the pen width, so the 3-pixel ring stays inside the area.
            p.drawRoundedRect(area.adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
        }
        // Placed under the drawn area, so the caption moves with the animation.
        const QRectF caption(area.left(), area.bottom() + comparelayout::captionGap, area.width(),
            comparelayout::cellChromeHeight - comparelayout::captionGap);
        p.setFont(captionFont);
        p.setPen(captionColour(item.decision));
        // Long names lose their middle to fit the caption width.
        const QString text = p.fontMetrics().elidedText(item.filename, Qt::ElideMiddle, int(caption.width()));
        p.drawText(caption, Qt::AlignCenter, text);
    }
}

void CompareView::select(const QUuid &id)
{
    m_session.setSelectedID(id);
}

void CompareView::mousePressEvent(QMouseEvent *event)
{
    if (!m_interactive)
        return;
    const std::vector<ImageItem> shown = photos();
    const QList<QRectF> areas = imageAreas();
    for (qsizetype i = 0; i < areas.size() && i < qsizetype(shown.size()); ++i) {
        // Hits are tested against the target areas, not the animated ones, and anywhere in a
        // photo's area, not only on its fitted image.
        if (areas[i].contains(event->position())) {
            select(shown[size_t(i)].id);
            event->accept();
            return;
        }
    }
    // Presses outside every photo go on to QWidget's handling.
    QWidget::mousePressEvent(event);
}

bool CompareView::keyPress(int key, const QString &characters)
{
    if (!m_interactive)
        return false;
    const std::optional<QUuid> picked = m_session.selectedID();
    // The quick tag counts as open while the panel pointer is set; a deleted panel clears the
    // QPointer.
    const CompareKeyCommand command = CompareKeyCommand::of(key, characters, !m_quickTag.isNull(), picked.has_value());
    switch (command.action) {
    case CompareKeyCommand::Action::pass:
        return false;
    case CompareKeyCommand::Action::quickTag:
        openQuickTag();
        break;
    case CompareKeyCommand::Action::end:
        compareactions::end(m_session);
        break;
    case CompareKeyCommand::Action::decide:
        // decide and favourite come back only with a pick, so picked holds a value here.
        compareactions::decide(m_store, m_session, command.decision, *picked);
        break;
    case CompareKeyCommand::Action::favourite:
        ChooseCommands(m_store).toggleFavourite({ *picked });
        break;
    }
    return true;
}

void CompareView::keyPressEvent(QKeyEvent *event)
{
    if (keyPress(event->key(), keycharacters::keyCharacters(*event)))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void CompareView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus on show, so the interactive grid gets the keys at once.
    if (m_interactive)
        setFocus(Qt::OtherFocusReason);
}

qsizetype CompareView::quickTagTargetCount() const
{
    return m_session.selectedID() ? 1 : m_session.ids().size();
}

void CompareView::openQuickTag()
{
    if (!m_interactive)
        return;
    // Any open panel is dismissed first, so at most one exists.
    closeQuickTag();
    m_quickTag = QuickTagPanel::fullScreen(quicktag::targetLine(quickTagTargetCount()), this);
    connect(m_quickTag, &QuickTagPanel::applied, this, &CompareView::applyQuickTag);
    connect(m_quickTag, &QuickTagPanel::cancelled, this, &CompareView::closeQuickTag);
}

void CompareView::closeQuickTag()
{
    // Focus returns to the grid only when dismiss reports true.
    if (QuickTagPanel::dismiss(m_quickTag))
        setFocus(Qt::OtherFocusReason);
}

void CompareView::applyQuickTag(const QString &typed)
{
    const std::optional<QUuid> picked = m_session.selectedID();
    // The same targets that quickTagTargetCount counts: the picked photo, else every compared id.
    const QList<QUuid> targets = picked ? QList<QUuid> { *picked } : m_session.ids();
    ChooseCommands(m_store).applyQuickTag(typed, targets);
    closeQuickTag();
}
