#include "DeleteWhenIdle.h"

#include <QWidget>

namespace deletewhenidle {

void deleteWhenIdle(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace deletewhenidle
