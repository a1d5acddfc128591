/*
 * Lays chips out left to right in wrapping lines, and reports a height that depends on the width.
 * arrange walks the chips once, both to measure and to place them, so heightForWidth and
 * resizeEvent agree on the layout.
 */
#include "ChipRow.h"

#include <algorithm>

namespace {

constexpr int spacing = 5;
constexpr int marginX = 8;
constexpr int marginBottom = 6;

} // namespace

ChipRow::ChipRow(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChipRow::addChip(QWidget *chip)
{
    chip->setParent(this);
    m_chips.push_back(chip);
    updateGeometry();
}

int ChipRow::arrange(int width, bool place) const
{
    int x = marginX;
    int y = 0;
    int line = 0;
    for (QWidget *chip : m_chips) {
        const QSize size = chip->sizeHint();
        // A chip starts a new line only when it would cross the right margin and is not the first
        // on its line. A chip wider than the row therefore sits alone on its line and overflows.
        if (x > marginX && x + size.width() > width - marginX) {
            x = marginX;
            y += line + spacing;
            line = 0;
        }
        if (place)
            chip->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + spacing;
        line = std::max(line, size.height());
    }
    return y + line + marginBottom;
}

int ChipRow::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize ChipRow::sizeHint() const
{
    int width = 2 * marginX;
    for (QWidget *chip : m_chips)
        width += chip->sizeHint().width() + spacing;
    // The preferred width fits every chip on one line, with one spare spacing at the end.
    return { width, arrange(width, false) };
}

QSize ChipRow::minimumSizeHint() const
{
    return { 0, arrange(width(), false) };
}

void ChipRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
    if (height() != heightForWidth(width()))
        updateGeometry();
}
