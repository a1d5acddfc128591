#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// The sign over a view while files are dragged onto it: a dashed, rounded
// frame in the accent colour inset 8 points from the view's edges, faintly
// filled, with a label and the import symbol on a light backing in the
// middle. It only shows; it takes no clicks and no drops.
class DropOverlay : public QWidget
{
    Q_OBJECT
public:
    DropOverlay(const QString &text, const QColor &accent, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    // Covers the whole parent and follows its size.
    void coverParent();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_text;
    QColor m_accent;
};
