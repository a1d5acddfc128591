#pragma once

#include <QMargins>
#include <QWidget>

#include <vector>

// A row of widgets at their preferred sizes that wraps onto further lines
// when the width runs out; the widgets of a line are centred on it, or
// aligned at its top. An item wider than a line is narrowed to the line as far
// as its minimum size allows. Hidden widgets take no room, and the row follows
// its widgets' size changes.
class WrapRow : public QWidget
{
    Q_OBJECT
public:
    enum class Align { centre, top };

    WrapRow(int spacing, int lineSpacing, QMargins margins, QWidget *parent = nullptr, Align align = Align::centre);

    void addItem(QWidget *item);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Places the items for width (when place is true) and gives the height used.
    int arrange(int width, bool place) const;
    std::vector<QWidget *> shownItems() const;
    static QSize itemSize(const QWidget *item, int lineWidth);

    int m_spacing;
    int m_lineSpacing;
    QMargins m_margins;
    Align m_align;
    std::vector<QWidget *> m_items;
};
