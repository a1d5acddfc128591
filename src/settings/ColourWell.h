#pragma once

#include <QColor>
#include <QPushButton>

// A button filled with a colour; clicking it opens the colour picker
// (without opacity) and reports the colour chosen there.
class ColourWell : public QPushButton
{
    Q_OBJECT
public:
    explicit ColourWell(QWidget *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);
    // What picking a colour in the picker does.
    void choose(const QColor &colour);

signals:
    void colourChosen(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour = Qt::gray;
};
