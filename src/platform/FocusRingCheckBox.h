#pragma once

#include <QCheckBox>

// A check box whose keyboard focus shows as a ring around its box, in the
// palette's highlight colour, also when it has no text of its own (its label
// is a separate rich-text sentence). A click does not take the focus; Tab does.
class FocusRingCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    static constexpr int ringRoom = 3;

    explicit FocusRingCheckBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;
};
