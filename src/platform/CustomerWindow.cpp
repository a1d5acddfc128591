/*
 * Builds frameless top-level windows for the customer display, each at a window level with an
 * opaque black fill; the static helpers give other windows the same look and the same placement
 * over one screen.
 */
#include "CustomerWindow.h"

#include "platform/WindowLevel.h"

#include <QCloseEvent>
#include <QPalette>
#include <QScreen>

CustomerWindow::CustomerWindow(int level, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    windowlevel::set(*this, level);
    paintBlack(*this);
}

void CustomerWindow::paintBlack(QWidget &window)
{
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::black);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    // Both attributes are off, so the black palette fill is painted and the window stays opaque.
    window.setAttribute(Qt::WA_NoSystemBackground, false);
    window.setAttribute(Qt::WA_TranslucentBackground, false);
}

void CustomerWindow::cover(QWidget &window, QScreen &screen)
{
    window.setScreen(&screen);
    window.setGeometry(screen.geometry());
}

void CustomerWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closedExternally();
}
