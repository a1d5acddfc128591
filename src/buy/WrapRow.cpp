/*
 * Lays out its shown child widgets in lines, greedily filling each line from the left at the width
 * it has. arrange either only measures, for the size hints and heightForWidth, or also sets each
 * item's geometry, on resize and on layout requests from the items.
 */
#include "WrapRow.h"

#include <QEvent>

#include <algorithm>

WrapRow::WrapRow(int spacing, int lineSpacing, QMargins margins, QWidget *parent, Align align)
    : QWidget(parent)
    , m_spacing(spacing)
    , m_lineSpacing(lineSpacing)
    , m_margins(margins)
    , m_align(align)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height for width lets a parent layout give the row the height its wrapped lines need at the
    // width it gets.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrapRow::addItem(QWidget *item)
{
    item->setParent(this);
    m_items.push_back(item);
    updateGeometry();
}

std::vector<QWidget *> WrapRow::shownItems() const
{
    std::vector<QWidget *> shown;
    for (QWidget *item : m_items) {
        if (!item->isHidden())
            shown.push_back(item);
    }
    return shown;
}

QSize WrapRow::itemSize(const QWidget *item, int lineWidth)
{
    // An item wider than a whole line gets the line, or as little as it can
    // take, and the height it needs at that width (a section that wraps too).
    const QSize hint = item->sizeHint();
    if (hint.width() <= lineWidth)
        return hint;
    const int width = std::max(lineWidth, item->minimumSizeHint().width());
    return { width, item->hasHeightForWidth() ? item->heightForWidth(width) : hint.height() };
}

int WrapRow::arrange(int width, bool place) const
{
    const std::vector<QWidget *> items = shownItems();
    const int left = m_margins.left();
    const int right = width - m_margins.right();
    int y = m_margins.top();
    size_t first = 0; // the first item of the current line
    while (first < items.size()) {
        // Fill the line: always one item, more while they fit.
        size_t end = first;
        int x = left;
        int lineHeight = 0;
        while (end < items.size()) {
            const QSize size = itemSize(items[end], right - left);
            // The end > first test keeps at least one item on every line, even one wider than the
            // line.
            if (end > first && x + size.width() > right)
                break;
            x += size.width() + m_spacing;
            lineHeight = std::max(lineHeight, size.height());
            ++end;
        }
        if (place) {
            x = left;
            for (size_t i = first; i < end; ++i) {
                const QSize size = itemSize(items[i], right - left);
                // Centred lines split the leftover height by integer division, so any odd pixel
                // goes below the item.
                const int top = m_align == Align::top ? y : y + (lineHeight - size.height()) / 2;
                items[i]->setGeometry(QRect(QPoint(x, top), size));
                x += size.width() + m_spacing;
            }
        }
        y += lineHeight;
        first = end;
        if (first < items.size())
            y += m_lineSpacing;
    }
    return y + m_margins.bottom();
}

int WrapRow::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize WrapRow::sizeHint() const
{
    const std::vector<QWidget *> items = shownItems();
    int width = m_margins.left() + m_margins.right();
    for (size_t i = 0; i < items.size(); ++i)
        width += items[i]->sizeHint().width() + (i > 0 ? m_spacing : 0);
    return { width, arrange(width, false) };
}

QSize WrapRow::minimumSizeHint() const
{
    // Width 0 lets the row be narrowed freely; the height is what the current width needs.
    return { 0, arrange(width(), false) };
}

bool WrapRow::event(QEvent *event)
{
    // An item changed its size or was shown or hidden.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        // Items are placed here because a size change in one of them moves the others.
        arrange(width(), true);
    }
    return QWidget::event(event);
}

void WrapRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
    // Asks the parent layout again when the new width needs a different height.
    if (height() != heightForWidth(width()))
        updateGeometry();
}
