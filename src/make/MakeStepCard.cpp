/*
 * Builds the rounded cards that hold each step of the Make view. Each card has a header with an
 * optional numbered circle, a symbol and a title, followed by an empty content column for the
 * card's contents. A card paints only its face and hairline edge. Its shadow is painted by a
 * MakeCardColumn parent under each visible direct-child card, because a widget's own painting is
 * clipped to its rectangle.
 */
#include "MakeStepCard.h"

#include "MakeStyle.h"

#include "platform/Palette.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The numbered circle: the number in coral on coral at 15 %.
class StepBadge : public QWidget
{
public:
    StepBadge(int step, QWidget *parent)
        : QWidget(parent)
        , m_step(step)
    {
        // A square fixed size makes drawEllipse over the full rect a circle, with the number
        // centred in it.
        setFixedSize(26, 26);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette::coral();
        fill.setAlphaF(0.15f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
        painter.setPen(palette::coral());
        QFont font = textstyle::font(textstyle::Style::caption);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_step));
    }

private:
    int m_step;
};

} // namespace

MakeStepCard::MakeStepCard(std::optional<int> step, const QString &symbol, const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("makeStepCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    // A card without a step number gets no circle, so its header starts at the symbol.
    if (step)
        header->addWidget(new StepBadge(*step, this));
    auto *icon = new QLabel(this);
    icon->setPixmap(symbolicons::symbolPixmap(symbol, textstyle::secondary(this), 15, devicePixelRatioF()));
    header->addWidget(icon);
    m_title = textstyle::plainLabel(title, textstyle::Style::headline, this);
    header->addWidget(m_title);
    header->addStretch(1);
    column->addLayout(header);

    m_content = new QVBoxLayout;
    m_content->setSpacing(14);
    column->addLayout(m_content);
}

QString MakeStepCard::title() const
{
    return m_title->text();
}

void MakeStepCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel edge on whole pixels.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor edge = textstyle::primary(this);
    edge.setAlphaF(0.06f);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(palette().color(QPalette::Base));
    // The corner radius is reduced by the same half pixel as the inset, so the edge follows the
    // curve of a cornerRadius rectangle at the card's full bounds, which is the shape the column's
    // shadow uses.
    painter.drawRoundedRect(face, cornerRadius - 0.5, cornerRadius - 0.5);
}

void MakeCardColumn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Only direct children that are visible get a shadow, so a hidden card leaves none behind.
    // Each shadow uses black at alpha 15 and the offset (0, 4), painted before the cards
    // themselves draw over it.
    for (const MakeStepCard *card : findChildren<MakeStepCard *>(Qt::FindDirectChildrenOnly)) {
        if (card->isVisible())
            makestyle::paintShadow(painter, card->geometry(), MakeStepCard::cornerRadius, QColor(0, 0, 0, 15), 10, QPointF(0, 4));
    }
}
