/*
 * Builds the section header: a rich-text title whose final dot is coral, a description label and a
 * painted tile holding a symbol. setTab changes the description and the tile's symbol together,
 * and the getters read both back from the widgets.
 */
#include "MakeHeader.h"

#include "MakeStyle.h"

#include "platform/Palette.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// 60 × 60 points: the coral gradient with its glow and the symbol in white.
class HeaderTile : public QWidget
{
public:
    static constexpr int side = 60;
    // The margin kept around the tile so the glow is not clipped.
    static constexpr int glow = 12;

    explicit HeaderTile(QWidget *parent)
        : QWidget(parent)
    {
        // Room for the glow around the tile.
        setFixedSize(side + 2 * glow, side + 2 * glow);
        setContentsMargins(glow, glow, glow, glow);
    }

    void setSymbol(const QString &symbol)
    {
        m_symbol = symbol;
        update();
    }
    const QString &symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The tile is inset by the glow on each side: the widget is 84 × 84 and the tile is 60 ×
        // 60 at (12, 12).
        const QRectF tile(glow, glow, side, side);
        QColor shadow = palette::coral();
        shadow.setAlphaF(0.45f);
        // The shadow is painted before the tile so the tile covers its middle and only the glow
        // around it shows.
        makestyle::paintShadow(painter, tile, 18, shadow, 12, QPointF(0, 5));
        painter.setPen(Qt::NoPen);
        painter.setBrush(makestyle::coralGradient(tile));
        painter.drawRoundedRect(tile, 18, 18);
        // A 28-point symbol is centred by placing its corner 14 points up and left of the tile's
        // centre.
        const int size = 28;
        painter.drawPixmap(QPointF(tile.center().x() - size / 2.0, tile.center().y() - size / 2.0),
            symbolicons::symbolPixmap(m_symbol, Qt::white, size, devicePixelRatioF()));
    }

private:
    QString m_symbol;
};

} // namespace

MakeHeader::MakeHeader(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 2);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(5);
    auto *title = new QLabel(this);
    title->setObjectName(QStringLiteral("makeTitle"));
    title->setTextFormat(Qt::RichText);
    title->setFont(makestyle::systemFont(36, QFont::Bold));
    // The colour's name fills the span's style, so only the dot is coral.
    title->setText(QStringLiteral("Make<span style=\"color:%1\">.</span>").arg(palette::coral().name()));
    texts->addWidget(title);
    m_description = textstyle::plainLabel(QString(), textstyle::Style::callout, this);
    textstyle::setTextColour(m_description, textstyle::secondary(this));
    texts->addWidget(m_description);
    row->addLayout(texts);
    row->addStretch(1);
    auto *tile = new HeaderTile(this);
    m_tile = tile;
    row->addWidget(tile, 0, Qt::AlignVCenter);
}

void MakeHeader::setTab(const QString &description, const QString &symbol)
{
    m_description->setText(description);
    // The cast holds because m_tile is always the HeaderTile made in the constructor.
    static_cast<HeaderTile *>(m_tile)->setSymbol(symbol);
}

QString MakeHeader::description() const
{
    return m_description->text();
}

QString MakeHeader::symbol() const
{
    return static_cast<HeaderTile *>(m_tile)->symbol();
}
