#include "CartScrollArea.h"

#include <QScrollBar>

#include <algorithm>

bool CartScrollArea::focusNextPrevChild(bool next)
{
    // QScrollArea's own version brings the field into view with a margin of
    // 50 even when the whole field is already in view.
    if (!QWidget::focusNextPrevChild(next))
        return false;
    QWidget *focused = focusWidget();
    if (!focused || !widget() || !widget()->isAncestorOf(focused))
        return true;
    // The whole field, not only its text cursor as ensureWidgetVisible would.
    const QRect field(focused->mapTo(widget(), QPoint(0, 0)), focused->size());
    QScrollBar *bar = verticalScrollBar();
    const int shownHeight = viewport()->height();
    if (field.top() < bar->value())
        bar->setValue(field.top());
    else if (field.bottom() + 1 > bar->value() + shownHeight)
        bar->setValue(std::min(field.top(), field.bottom() + 1 - shownHeight));
    return true;
}
