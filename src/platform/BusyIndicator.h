#pragma once

#include <QWidget>

class QVariantAnimation;

// An indeterminate progress indicator: a ring of fading spokes that turns
// while the indicator is on screen.
class BusyIndicator : public QWidget
{
    Q_OBJECT
public:
    static constexpr int largeDiameter = 32;
    static constexpr int smallDiameter = 16;

    explicit BusyIndicator(QWidget *parent = nullptr, int diameter = largeDiameter);

    QSize sizeHint() const override;
    bool running() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter = largeDiameter;
    QVariantAnimation *m_turn = nullptr;
    int m_step = 0;
};
