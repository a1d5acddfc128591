#include "CartTotalsBlock.h"

#include "platform/DeleteWhenIdle.h"
#include "OrderTexts.h"
#include "platform/TextStyle.h"

#include <QGridLayout>
#include <QLabel>

CartTotalsBlock::CartTotalsBlock(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(3);
}

void CartTotalsBlock::setTotals(const OrderTotals &totals, const AppSettings &settings)
{
    // Totals follow every cart edit, which a control beside them may be sending.
    for (const auto &[label, amount] : std::as_const(m_rows)) {
        deleteWhenIdle(label);
        deleteWhenIdle(amount);
    }
    m_rows.clear();
    int index = 0;
    for (const TotalsRow &row : totalsRows(totals, settings)) {
        const textstyle::Style style = row.emphasized ? textstyle::Style::headline : textstyle::Style::subheadline;
        QLabel *label = textstyle::plainLabel(row.label, style, this);
        QLabel *amount = textstyle::plainLabel(settings.priceText(row.amount), style, this);
        textstyle::setTextColour(label, row.emphasized ? textstyle::primary(label) : textstyle::secondary(label));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amount->setFixedWidth(amountWidth);
        m_grid->addWidget(label, index, 0);
        m_grid->addWidget(amount, index, 1);
        m_rows.append(qMakePair(label, amount));
        ++index;
    }
}

QStringList CartTotalsBlock::rowTexts() const
{
    QStringList texts;
    for (const auto &[label, amount] : m_rows)
        texts << label->text() + QLatin1Char('|') + amount->text();
    return texts;
}
