/*
 * Builds a frameless top-level widget that takes focus by tab and click.
 */
#include "KeyableWindow.h"

KeyableWindow::KeyableWindow(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags | Qt::Window | Qt::FramelessWindowHint)
{
    setFocusPolicy(Qt::StrongFocus);
}
