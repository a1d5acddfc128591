#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// The sign over a view while something is dragged onto it: the view faintly
// washed in the accent colour, a dashed rounded frame inset 8 points from its
// edges, and a label with the import symbol on a light capsule in the middle.
// It fades in and out; it takes no clicks and no drops.
class DropOverlay : public QWidget
{
    Q_OBJECT
public:
    DropOverlay(const QString &text, const QColor &accent, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    // Covers the whole parent and follows its size.
    void coverParent();
    // Fades in, or out and then hides.
    void setShown(bool shown);
    // Whether it is shown or fading in; false from the moment it starts fading out.
    bool isShown() const { return m_shown; }
    // Fades out and deletes itself.
    void dismiss();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_text;
    QColor m_accent;
    bool m_shown = false;
};
