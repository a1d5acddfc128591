#pragma once

#include <QListView>

// The Show section's photo grid: square cells in adaptive columns at least
// 150 points wide, 14 points apart, built lazily by the view as rows scroll
// in. Delete and Backspace ask for the selected photo's removal; with no
// selection the key goes on to the window.
class ShowGrid : public QListView
{
    Q_OBJECT
public:
    static constexpr int minimumCell = 150;
    static constexpr int spacing = 14;
    static constexpr int padding = 16;

    explicit ShowGrid(QWidget *parent = nullptr);

    // The side of a cell for the viewport width.
    static int cellSide(int viewportWidth);
    int cellSide() const;

signals:
    // The cell side changed (the delegate draws at that size).
    void cellSideChanged(int side);
    // Delete or Backspace with a selected photo; set handled when answered.
    void removeRequested(bool &handled);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateGrid();
    int m_side = minimumCell;
};
