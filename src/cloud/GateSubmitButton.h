#pragma once

#include <QAbstractButton>
#include <QColor>

class QVariantAnimation;

// The sign-in card's submit button, drawn as its own label: a full-width bar
// in the accent colour with white semibold text, a small turning indicator
// before the text while a request runs, and the whole bar at half opacity
// while the form is incomplete.
class GateSubmitButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int verticalPadding = 8;
    static constexpr qreal cornerRadius = 9;
    static constexpr int indicatorSize = 14;
    static constexpr int indicatorGap = 6;

    GateSubmitButton(const QColor &fill, QWidget *parent = nullptr);

    // Shows the turning indicator.
    void setBusy(bool busy);
    bool busy() const { return m_busy; }
    // Drawn at half opacity.
    void setDimmed(bool dimmed);
    bool dimmed() const { return m_dimmed; }
    // True while the indicator is shown and turning.
    bool indicatorRunning() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateAnimation();

    QColor m_fill;
    bool m_busy = false;
    bool m_dimmed = false;
    QVariantAnimation *m_turn = nullptr;
    qreal m_angle = 0;
};
