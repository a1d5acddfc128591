#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

// A slider of the design rows: a caption of its word, two blanks and the
// length over a fixed-width slider moving in steps from the range's lower
// end. The caption follows the value while the slider is dragged.
class LengthSliderGroup : public QWidget
{
    Q_OBJECT
public:
    LengthSliderGroup(double minimum, double maximum, double step, int width, std::function<QString(double)> caption,
        QWidget *parent = nullptr);

    // Shows a value without announcing it.
    void setValue(double inches);
    double value() const;
    // Disabled groups are drawn at 0.4 opacity.
    void setLocked(bool locked);
    QLabel *caption() const { return m_caption; }

signals:
    void valueChanged(double inches);

private:
    double m_minimum;
    double m_step;
    std::function<QString(double)> m_text;
    QLabel *m_caption = nullptr;
    QSlider *m_slider = nullptr;
};
