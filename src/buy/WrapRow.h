#pragma once

#include <QMargins>
#include <QWidget>

#include <vector>

// A row of widgets at their preferred sizes that wraps onto further lines
// when the width runs out; the widgets of a line are centred on it.
class WrapRow : public QWidget
{
    Q_OBJECT
public:
    WrapRow(int spacing, int lineSpacing, QMargins margins, QWidget *parent = nullptr);

    void addItem(QWidget *item);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Places the items for width (when place is true) and gives the height used.
    int arrange(int width, bool place) const;

    int m_spacing;
    int m_lineSpacing;
    QMargins m_margins;
    std::vector<QWidget *> m_items;
};
