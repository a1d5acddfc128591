#include "DeleteWhenIdle.h"

#include <QWidget>

void deleteWhenIdle(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}
