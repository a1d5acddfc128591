#pragma once

#include <QWidget>

class QPushButton;
class QSlider;

// The crop popover's row: a zoom slider over 1…4 between two magnifiers, and
// "Reset". It only says what the user wants; the owner changes the placement.
class CropBar : public QWidget
{
    Q_OBJECT
public:
    explicit CropBar(QWidget *parent = nullptr);

    // Shows a zoom without announcing it.
    void setZoom(double zoom);
    double zoom() const;

signals:
    void zoomChanged(double zoom);
    void resetRequested();

private:
    QSlider *m_slider = nullptr;
    QPushButton *m_reset = nullptr;
};
