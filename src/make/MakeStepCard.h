#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

// One step card of the Make section: a header with the step's number (when
// it has one), its symbol and title, and the step's content below, on a
// rounded card. The card's shadow is drawn by the column that holds it.
class MakeStepCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 16;

    MakeStepCard(std::optional<int> step, const QString &symbol, const QString &title, QWidget *parent = nullptr);

    // The items of the card under its header, 14 points apart.
    QVBoxLayout *content() const { return m_content; }
    QString title() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QVBoxLayout *m_content = nullptr;
};

// The column of the Make section: draws the shadows of its step cards.
class MakeCardColumn : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};
