/*
 * Installs on a popup a filter that watches its mouse presses; a press inside the anchor but
 * outside the popup marks the popup with Qt::WA_NoMouseReplay, and the press is still passed on.
 */
#include "PopupAnchor.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace {

class AnchorPressFilter : public QObject
{
public:
    AnchorPressFilter(QWidget *popup, QWidget *anchor)
        : QObject(popup)
        , m_anchor(anchor)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && m_anchor) {
            auto *popup = static_cast<QWidget *>(watched);
            const QPointF global = static_cast<QMouseEvent *>(event)->globalPosition();
            // Both tests map the same global point into each widget's own coordinates, so the
            // anchor and the popup may sit in different windows.
            if (m_anchor->rect().contains(m_anchor->mapFromGlobal(global).toPoint())
                && !popup->rect().contains(popup->mapFromGlobal(global).toPoint()))
                popup->setAttribute(Qt::WA_NoMouseReplay);
        }
        return false;
    }

private:
    QPointer<QWidget> m_anchor;
};

} // namespace

namespace popupanchor {

void closeOnlyOnAnchorPress(QWidget *popup, QWidget *anchor)
{
    popup->installEventFilter(new AnchorPressFilter(popup, anchor));
}

} // namespace popupanchor
