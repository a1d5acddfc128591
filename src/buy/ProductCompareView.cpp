/*
 * Builds the comparison sheet: a heading row with a "Compare." title and a close button, one card
 * per item sharing the width equally, and a hint line, all over a black fill. The close button and
 * the cards report to the callbacks given at construction; each card hands back its own copy of
 * its item.
 */
#include "ProductCompareView.h"

#include "ProductCompareCard.h"

#include "model/AppSettings.h"
#include "platform/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

ProductCompareView::ProductCompareView(std::vector<ComparedProduct> items, QString currency, std::function<void()> onClose,
    std::function<void(const ComparedProduct &)> onSelect, QColor coral, QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(1000, 660);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(24);

    auto *heading = new QHBoxLayout;
    auto *title = new QLabel(this);
    title->setObjectName(QStringLiteral("compareTitle"));
    title->setTextFormat(Qt::RichText);
    title->setText(
        QStringLiteral("<span style=\"color:white\">Compare</span><span style=\"color:%1\">.</span>").arg(coral.name()));
    QFont heavy = title->font();
    heavy.setPixelSize(22);
    heavy.setWeight(QFont::Black);
    title->setFont(heavy);
    heading->addWidget(title);
    heading->addStretch(1);
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("compareClose"));
    m_close->setFlat(true);
    m_close->setIcon(symbolicons::symbolIcon(QStringLiteral("xmark.circle.fill"), QColor(255, 255, 255, int(0.8 * 255)), 22));
    m_close->setIconSize(QSize(22, 22));
    m_close->setAccessibleName(QStringLiteral("Close"));
    // A null onClose is skipped, so the button then does nothing.
    connect(m_close, &QPushButton::clicked, this, [onClose] {
        if (onClose)
            onClose();
    });
    heading->addWidget(m_close);
    column->addLayout(heading);

    auto *options = new QHBoxLayout;
    // The gap between cards depends on how many options there are and is kept for optionSpacing().
    m_spacing = designsnapshot::optionSpacing(int(items.size()));
    options->setSpacing(m_spacing);
    // A local settings object holding only the currency formats the prices.
    AppSettings money;
    money.currencyCode = currency;
    for (int i = 0; i < int(items.size()); ++i) {
        const ComparedProduct &item = items[std::size_t(i)];
        // The price stays empty when showsPrice rejects it, and the card then leaves out its price
        // line.
        const QString price = designsnapshot::showsPrice(item.price) ? money.priceText(item.price) : QString();
        auto *card = new ProductCompareCard(i, item, price, coral, this);
        // Each lambda captures its item by value, so the item stays valid after the items vector
        // is gone at the end of the constructor.
        connect(card, &QPushButton::clicked, this, [onSelect, item] {
            if (onSelect)
                onSelect(item);
        });
        // A stretch of 1 for every card gives each one an equal share of the width.
        options->addWidget(card, 1);
        m_cards.push_back(card);
    }
    column->addLayout(options, 1);

    auto *hint = new QLabel(QStringLiteral("Tap an option to open it in the design screen"), this);
    hint->setObjectName(QStringLiteral("compareHint"));
    hint->setAlignment(Qt::AlignHCenter);
    hint->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.55);"));
    column->addWidget(hint);
}

void ProductCompareView::paintEvent(QPaintEvent *)
{
    // The cards paint only a faint translucent fill, so this black shows through them.
    QPainter(this).fillRect(rect(), Qt::black);
}
