#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

// A named symbol in a small frame, clickable over the whole frame, without a
// bezel. While highlighted a rounded rectangle in the highlight colour lies
// behind the symbol. The symbol can be turned about its centre.
class SymbolButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int frameWidth = 30;
    static constexpr int frameHeight = 26;
    static constexpr int symbolSize = 16;

    explicit SymbolButton(const QString &symbol, QWidget *parent = nullptr);

    const QString &symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    // The symbol's colour; the palette's secondary text colour when invalid.
    void setSymbolColour(const QColor &colour);
    QColor symbolColour() const;

    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    qreal rotation() const { return m_rotation; }
    void setRotation(qreal degrees);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QColor m_colour;
    bool m_highlighted = false;
    qreal m_rotation = 0;
};
