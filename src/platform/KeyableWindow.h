#pragma once

#include <QWidget>

// A frameless top-level window that still takes keyboard focus and can become
// the active window, so it receives key events. The windows built on it
// configure everything else themselves.
class KeyableWindow : public QWidget
{
    Q_OBJECT
public:
    explicit KeyableWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
};
