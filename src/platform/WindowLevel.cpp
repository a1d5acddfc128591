/*
 * Stores a window's stacking level as a dynamic property, and windows never given one read as 0.
 * orderFront shows the window, then raises it and after it every visible top-level window of a
 * higher level. The highest level is raised last, so it ends on top.
 */
#include "WindowLevel.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {
const char *const kLevelProperty = "ksvWindowLevel";
}

void windowlevel::set(QWidget &window, int level)
{
    window.setWindowFlag(Qt::Window, true);
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window.setProperty(kLevelProperty, level);
}

int windowlevel::of(const QWidget &window)
{
    return window.property(kLevelProperty).toInt();
}

QList<QWidget *> windowlevel::raiseOrder(QWidget &window)
{
    const int level = of(window);
    QList<QWidget *> above;
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget *w : all) {
        if (w != &window && w->isVisible() && of(*w) > level)
            above.append(w);
    }
    // stable_sort keeps windows of equal level in the order topLevelWidgets listed them.
    std::stable_sort(above.begin(), above.end(), [](QWidget *a, QWidget *b) { return of(*a) < of(*b); });
    above.prepend(&window);
    return above;
}

void windowlevel::orderFront(QWidget &window)
{
    window.show();
    const QList<QWidget *> order = raiseOrder(window);
    for (QWidget *w : order)
        w->raise();
}
