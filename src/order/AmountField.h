#pragma once

#include <QLineEdit>

// A cart field for an amount of money: a plain decimal number in the user's
// locale (LocaleNumber.h), aligned to the trailing edge, with the placeholder
// "0". It is never narrower than the largest amount the store keeps in the
// studio's currency, written in the field's font, so a kept amount shows
// whole. Should its text still not fit (a font larger than the one it was
// fitted to), a field that is not being edited shows the amount's leading
// digits.
class AmountField : public QLineEdit
{
    Q_OBJECT
public:
    // Whether the field takes negative amounts (the adjustment) or not (a price).
    enum class Sign { positive, any };

    // leastWidth: the width the field keeps when the largest amount needs less.
    AmountField(Sign sign, int leastWidth, QWidget *parent = nullptr);

    // Widens or narrows the field for the largest amount in a currency of
    // decimals places.
    void fitLargestAmount(int decimals);
    // Shows the amount; a field not being edited shows it from its start.
    void showAmount(double amount);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    Sign m_sign;
    int m_leastWidth;
};
