/*
 * Evaluates an opacity fade at a clock time, using one ease-in-ease-out Bézier curve built on
 * first use.
 */
#include "OpacityFade.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>

namespace {

// The standard ease-in-ease-out timing curve.
const QEasingCurve &easeInOut()
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve;
}

} // namespace

double OpacityFade::valueAt(double time) const
{
    // A duration of zero or less jumps straight to the end value, which also avoids dividing by
    // zero.
    if (duration <= 0 || time >= start + duration)
        return to;
    if (time <= start)
        return from;
    // The curve is symmetric, so halfway through a fade from 0 to 1 gives 0.5.
    const double progress = easeInOut().valueForProgress(std::clamp((time - start) / duration, 0.0, 1.0));
    return from + (to - from) * progress;
}
