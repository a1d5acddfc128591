#pragma once

#include "DesignSnapshot.h"

#include "platform/Palette.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;

// The side-by-side comparison: a dark sheet with every option as a lettered
// card (OPTION A, OPTION B, …) showing its picture, title, size and, when
// above 0, its price. Clicking a card hands the option back.
class ProductCompareView : public QWidget
{
    Q_OBJECT
public:
    // coral colours the heading's full stop, the labels and the capsules.
    ProductCompareView(std::vector<ComparedProduct> items, QString currency, std::function<void()> onClose,
        std::function<void(const ComparedProduct &)> onSelect, QColor coral = palette::windowCoral(), QWidget *parent = nullptr);

    QPushButton *closeButton() const { return m_close; }
    // The option cards, in order.
    const std::vector<QPushButton *> &cards() const { return m_cards; }
    int optionSpacing() const { return m_spacing; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_close = nullptr;
    std::vector<QPushButton *> m_cards;
    int m_spacing = 0;
};
