#pragma once

#include <QWidget>

#include <vector>

// A row of chips that wraps onto further lines when the width runs out.
class ChipRow : public QWidget
{
    Q_OBJECT
public:
    explicit ChipRow(QWidget *parent = nullptr);

    void addChip(QWidget *chip);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Places the chips for width (when place is true) and gives the height used.
    int arrange(int width, bool place) const;

    std::vector<QWidget *> m_chips;
};
