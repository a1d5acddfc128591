#pragma once

#include <QWidget>

#include <optional>

// The strip between the photos pane and the rest of the Buy screen: a
// hairline in a 9-point strip with the left-right resize cursor. A drag
// reports its horizontal movement since the press, and its end.
class PhotosDivider : public QWidget
{
    Q_OBJECT
public:
    explicit PhotosDivider(QWidget *parent = nullptr);

signals:
    void dragChanged(double translation);
    void dragEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<double> m_pressX; // global, so the moving strip does not shift it
};
