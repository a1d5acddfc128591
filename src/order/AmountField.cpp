#include "AmountField.h"

#include "AmountWidth.h"
#include "LocaleNumber.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {

// What a line edit keeps clear on each side of its text, inside its contents
// rectangle (Qt's own horizontal margin), and the cursor's width after it.
constexpr int textInset = 2;
constexpr int cursorWidth = 1;

} // namespace

AmountField::AmountField(Sign sign, int leastWidth, QWidget *parent)
    : QLineEdit(parent)
    , m_sign(sign)
    , m_leastWidth(leastWidth)
{
    setAlignment(Qt::AlignRight);
    setPlaceholderText(QStringLiteral("0"));
    setFixedWidth(leastWidth);
}

void AmountField::fitLargestAmount(int decimals)
{
    const QString widest
        = amountwidth::withWidestDigits(localenumber::largestNumberText(decimals, m_sign == Sign::any), fontMetrics());
    // Laid out as the line edit lays its text out: within the contents less
    // the text margins, an inset on each side and room for the cursor.
    const QMargins margins = textMargins() + contentsMargins();
    const int contents = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(widest))) + cursorWidth + 2 * textInset
        + margins.left() + margins.right();
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int width
        = style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, fontMetrics().height()), this).width();
    setFixedWidth(std::max(m_leastWidth, width));
}

void AmountField::showAmount(double amount)
{
    setText(localenumber::localeNumberText(amount));
    if (!hasFocus())
        home(false);
}

void AmountField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Left, the field reads from the amount's first digit; a menu of the
    // field's own leaves it being edited.
    if (!hasFocus() && event->reason() != Qt::PopupFocusReason)
        home(false);
}
