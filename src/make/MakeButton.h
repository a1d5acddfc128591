#pragma once

#include <QAbstractButton>

// "Make folder": white on the coral gradient with a coral glow while it can
// run, on faint grey while it cannot.
class MakeButton : public QAbstractButton
{
    Q_OBJECT
public:
    // Room around the face for the glow.
    static constexpr int glow = 10;

    explicit MakeButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
};
