/*
 * Builds five label and amount pairs in a grid once, then changes only their texts, fonts and
 * visibility. setTotals puts the shown rows at the bottom, hides the rest while keeping their
 * room, and sizes each amount column for the largest stored amount in that row's font.
 * setEmphasized switches a row between the headline and subheadline look, and rowTexts reads back
 * what is visible.
 */
#include "CartTotalsBlock.h"

#include "AmountWidth.h"
#include "OrderTexts.h"

#include "model/Money.h"
#include "platform/TextStyle.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace {

QLabel *totalsLabel(QWidget *parent)
{
    // A row without text yet still takes one line.
    QLabel *label = textstyle::plainLabel(QStringLiteral("\u2013"), textstyle::Style::subheadline, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QSizePolicy policy = label->sizePolicy();
    // A hidden row still takes its height in the grid, so the block does not shrink when the
    // adjustment row goes.
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    return label;
}

} // namespace

CartTotalsBlock::CartTotalsBlock(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(3);
    for (int index = 0; index < rowCount; ++index) {
        Row &row = m_rows[size_t(index)];
        row.label = totalsLabel(this);
        row.amount = totalsLabel(this);
        // The floor of the amount column before any currency text is known.
        row.amount->setMinimumWidth(amountWidth);
        // The last row is the total; its room is the emphasized height.
        setEmphasized(row, index == rowCount - 1);
        // All rows start hidden until setTotals decides which are used.
        row.label->hide();
        row.amount->hide();
        m_grid->addWidget(row.label, index, 0);
        m_grid->addWidget(row.amount, index, 1);
    }
}

// Sets the flag setTotals compares against and the font of both labels, but the colour of the
// label only; the amount keeps the colour it was made with.
void CartTotalsBlock::setEmphasized(Row &row, bool emphasized)
{
    row.emphasized = emphasized;
    const QFont font = textstyle::font(emphasized ? textstyle::Style::headline : textstyle::Style::subheadline);
    row.label->setFont(font);
    row.amount->setFont(font);
    textstyle::setTextColour(row.label, emphasized ? textstyle::primary(row.label) : textstyle::secondary(row.label));
}

void CartTotalsBlock::setTotals(const OrderTotals &totals, const AppSettings &settings)
{
    const std::vector<TotalsRow> shown = ordertexts::totalsRows(totals, settings);
    Q_ASSERT(shown.size() <= size_t(rowCount));
    // The rows sit at the bottom; the rooms above them stay empty.
    const qsizetype empty = rowCount - qsizetype(shown.size());
    // The largest stored amount, negated so that the reserved width includes a minus sign.
    const QString largest = settings.priceText(-money::maxAmount(settings.moneyDecimals()));
    for (qsizetype index = 0; index < rowCount; ++index) {
        Row &row = m_rows[size_t(index)];
        const bool used = index >= empty;
        const TotalsRow *totalsRow = used ? &shown[size_t(index - empty)] : nullptr;
        // The font changes only when the emphasis differs, and the width reserved next is measured
        // in that new font.
        if (totalsRow && row.emphasized != totalsRow->emphasized)
            setEmphasized(row, totalsRow->emphasized);
        // In the row's font; a hidden row keeps its room too.
        reserveAmountWidth(row, largest);
        row.label->setVisible(used);
        row.amount->setVisible(used);
        if (!totalsRow)
            continue;
        row.label->setText(totalsRow->label);
        row.amount->setText(settings.priceText(totalsRow->amount));
    }
}

void CartTotalsBlock::reserveAmountWidth(const Row &row, const QString &largest)
{
    // Measured as the label measures its text, every digit as the widest one.
    const QFontMetrics metrics = row.amount->fontMetrics();
    const QString widest = amountwidth::withWidestDigits(largest, metrics);
    // Never narrower than amountWidth, even for a small font or a short currency text.
    const int reserved = std::max(amountWidth, metrics.boundingRect(0, 0, 2000, 2000, Qt::AlignRight, widest).width());
    if (row.amount->minimumWidth() != reserved)
        row.amount->setMinimumWidth(reserved);
}

QStringList CartTotalsBlock::rowTexts() const
{
    QStringList texts;
    for (const Row &row : m_rows) {
        // The label alone decides, since label and amount are always shown or hidden together.
        if (!row.label->isHidden())
            texts << row.label->text() + QLatin1Char('|') + row.amount->text();
    }
    return texts;
}
