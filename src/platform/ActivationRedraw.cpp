#include "ActivationRedraw.h"

#include <QEvent>
#include <QWidget>

namespace activationredraw {

bool drawsNothingNew(const QWidget &view, const QEvent &event)
{
    return (event.type() == QEvent::WindowActivate || event.type() == QEvent::WindowDeactivate)
        && view.palette().isEqual(QPalette::Active, QPalette::Inactive);
}

} // namespace activationredraw
