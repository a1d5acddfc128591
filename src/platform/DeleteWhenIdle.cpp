/*
 * Retires widgets by detaching them at once and deleting them later from the event loop.
 */
#include "DeleteWhenIdle.h"

#include <QLayout>
#include <QWidget>

void deleteWhenIdle(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void emptyLayoutWhenIdle(QLayout *layout, int keep)
{
    while (layout->count() > keep) {
        // Taking from the front keeps the last items; nested layouts are emptied entirely.
        QLayoutItem *item = layout->takeAt(0);
        if (QWidget *widget = item->widget())
            deleteWhenIdle(widget);
        else if (QLayout *nested = item->layout())
            emptyLayoutWhenIdle(nested);
        delete item;
    }
}
