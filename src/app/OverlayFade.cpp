/*
 * Fades an overlay from transparent to opaque over 200 ms by animating an opacity effect parented
 * to the overlay, then takes the effect off.
 */
#include "OverlayFade.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

void fadeIn(QWidget &overlay)
{
    auto *effect = new QGraphicsOpacityEffect(&overlay);
    effect->setOpacity(0.0);
    overlay.setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setDuration(200);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    // The effect draws the overlay through an offscreen copy; drop it once faded in.
    QObject::connect(fade, &QPropertyAnimation::finished, &overlay, [target = QPointer<QWidget>(&overlay), effect] {
        // The check leaves alone an overlay that is gone or has since been given another effect.
        if (target && target->graphicsEffect() == effect)
            target->setGraphicsEffect(nullptr);
    });
    fade->start();
}
