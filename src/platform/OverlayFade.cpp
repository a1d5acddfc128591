/*
 * Fades overlay widgets in and out over 200 ms through a QGraphicsOpacityEffect. Both directions
 * first take over any opacity effect already on the overlay and stop the fades running on it,
 * found by their object name, so a new fade starts at the current opacity. When a fade finishes,
 * the effect is removed; a fade out also hides the overlay and calls its callback.
 */
#include "OverlayFade.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

const QString fadeName = QStringLiteral("overlayFade");

// The overlay's opacity effect with no fade running on it, made at `from`
// when the overlay has none.
QGraphicsOpacityEffect *takeOverFade(QWidget &overlay, qreal from)
{
    if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(overlay.graphicsEffect())) {
        // Stopping does not emit finished, so an overtaken fade out never hides the overlay;
        // DeleteWhenStopped then deletes it.
        for (QPropertyAnimation *running : effect->findChildren<QPropertyAnimation *>(fadeName))
            running->stop(); // and so deleted
        return effect;
    }
    auto *effect = new QGraphicsOpacityEffect(&overlay);
    effect->setOpacity(from);
    overlay.setGraphicsEffect(effect);
    return effect;
}

QPropertyAnimation *fadeTo(QGraphicsOpacityEffect *effect, qreal opacity)
{
    auto *fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setObjectName(fadeName);
    fade->setDuration(200);
    fade->setStartValue(effect->opacity());
    fade->setEndValue(opacity);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    return fade;
}

} // namespace

namespace overlayfade {

void fadeIn(QWidget &overlay)
{
    QGraphicsOpacityEffect *effect = takeOverFade(overlay, 0.0);
    QPropertyAnimation *fade = fadeTo(effect, 1.0);
    // The effect draws the overlay through an offscreen copy; drop it once faded in.
    QObject::connect(fade, &QPropertyAnimation::finished, &overlay, [target = QPointer<QWidget>(&overlay), effect] {
        // The pointer guard skips an overlay already deleted; the comparison leaves alone an
        // effect that was set after this one.
        if (target && target->graphicsEffect() == effect)
            target->setGraphicsEffect(nullptr);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void fadeOut(QWidget &overlay, std::function<void()> done)
{
    QGraphicsOpacityEffect *effect = takeOverFade(overlay, 1.0);
    QPropertyAnimation *fade = fadeTo(effect, 0.0);
    QObject::connect(
        fade, &QPropertyAnimation::finished, &overlay, [target = QPointer<QWidget>(&overlay), effect, done = std::move(done)] {
            if (!target)
                return;
            target->hide();
            if (target->graphicsEffect() == effect)
                target->setGraphicsEffect(nullptr);
            if (done)
                done();
        });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace overlayfade
