#pragma once

#include <QWidget>

class QVariantAnimation;

// A large indeterminate progress indicator: a ring of fading spokes that
// turns while the indicator is on screen.
class BusyIndicator : public QWidget
{
    Q_OBJECT
public:
    static constexpr int diameter = 32;

    explicit BusyIndicator(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    bool running() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_turn = nullptr;
    int m_step = 0;
};
