/*
 * Installs a filter on the view's viewport, owned by that viewport, that swallows window activate
 * and deactivate events. It does this only while the view's palette has equal active and inactive
 * colours, and reads the palette at each event, so later palette changes count.
 */
#include "ActivationRedraw.h"

#include <QAbstractItemView>
#include <QEvent>

namespace activationredraw {

namespace {

class ActivationFilter : public QObject
{
public:
    explicit ActivationFilter(QAbstractItemView &view)
        : QObject(view.viewport())
        , m_view(view)
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        return (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
            && m_view.palette().isEqual(QPalette::Active, QPalette::Inactive);
    }

private:
    const QAbstractItemView &m_view;
};

} // namespace

void skipRedrawsThatShowNothingNew(QAbstractItemView &view)
{
    view.viewport()->installEventFilter(new ActivationFilter(view));
}

} // namespace activationredraw
