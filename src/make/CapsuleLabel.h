#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// A short text, with an optional symbol before it, on a capsule: the source
// badge, the preview tag and the file-count pills.
class CapsuleLabel : public QWidget
{
    Q_OBJECT
public:
    CapsuleLabel(const QFont &font, int paddingX, int paddingY, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // A symbol name; empty for none.
    void setSymbol(const QString &symbol);
    QString symbol() const { return m_symbol; }
    // The text and symbol colour, and the capsule's fill.
    void setColours(const QColor &content, const QColor &fill);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int symbolSize() const;

    QFont m_font;
    int m_paddingX;
    int m_paddingY;
    QString m_text;
    QString m_symbol;
    QColor m_content;
    QColor m_fill;
};
