#pragma once

#include <QWidget>

class QScreen;

// The frame of every window on the customer display: frameless, black,
// opaque, kept at a window level, covering one screen's whole geometry.
class CustomerWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerWindow(int level, QWidget *parent = nullptr);

    // Moves the window onto screen and sizes it to the screen's geometry.
    static void cover(QWidget &window, QScreen &screen);
    // Black, opaque background for any window shown on the customer display.
    static void paintBlack(QWidget &window);

signals:
    // The window was closed by something other than its owner (the window system).
    void closedExternally();

protected:
    void closeEvent(QCloseEvent *event) override;
};
