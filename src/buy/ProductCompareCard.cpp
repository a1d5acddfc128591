/*
 * Draws one comparison option as a rounded, clickable card. The constructor copies the label,
 * picture, title, size and price text. paintEvent stacks fixed-height rows from the bottom up,
 * first the capsule and then the text block, and puts the label at the top. Whatever height is
 * left between the label and the texts goes to the picture. The accessible name joins the label
 * and the title.
 */
#include "ProductCompareCard.h"

#include "SoftShadows.h"

#include "platform/Fonts.h"
#include "platform/SymbolIcons.h"

#include <QPainter>
#include <QPainterPath>

ProductCompareCard::ProductCompareCard(
    int position, const ComparedProduct &item, const QString &priceText, QColor coral, QWidget *parent)
    : QPushButton(parent)
    , m_label(designsnapshot::optionHeading(position))
    , m_image(item.image)
    , m_title(item.title)
    , m_size(item.sizeText)
    , m_price(priceText)
    , m_coral(coral)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(m_label + QStringLiteral(" ") + m_title);
}

void ProductCompareCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF card = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(card, 16, 16);
    // White at int(0.04 * 255) = 10 alpha lightens the card slightly against the black sheet
    // behind it.
    painter.fillPath(shape, QColor(255, 255, 255, int(0.04 * 255)));
    const QRectF inner = card.adjusted(16, 16, -16, -16);

    QFont base = font();
    QFont labelFont = fonts::scaled(base, 0.85);
    labelFont.setWeight(QFont::DemiBold);
    QFont titleFont = fonts::scaled(base, 1.35);
    titleFont.setWeight(QFont::DemiBold);
    QFont priceFont = titleFont;
    priceFont.setBold(true);
    QFont capsuleFont = labelFont;
    capsuleFont.setWeight(QFont::Medium);

    // From the bottom up: capsule, texts; the picture takes the rest.
    const QFontMetricsF capsuleMetrics(capsuleFont);
    const QString capsuleText = QStringLiteral("Open in design screen");
    const double iconSide = capsuleMetrics.height();
    // The width is the text, the icon, a 6-point gap and 12 points of padding on each side; the
    // height adds 6 above and 6 below the text. The capsule is centred at the bottom of the inner
    // area.
    const QSizeF capsuleSize(capsuleMetrics.horizontalAdvance(capsuleText) + iconSide + 6 + 24, capsuleMetrics.height() + 12);
    const QRectF capsule(inner.center().x() - capsuleSize.width() / 2, inner.bottom() - capsuleSize.height(), capsuleSize.width(),
        capsuleSize.height());

    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF sizeMetrics(base);
    // The title and size lines have 4 points between them. A price adds 4 + 2 = 6 points above its
    // own line, the same 6 used when the price line is placed below.
    double textHeight = titleMetrics.height() + 4 + sizeMetrics.height();
    if (!m_price.isEmpty())
        textHeight += 4 + 2 + QFontMetricsF(priceFont).height();
    // The text block ends 16 points above the capsule.
    const QRectF texts(inner.left(), capsule.top() - 16 - textHeight, inner.width(), textHeight);

    const QFontMetricsF labelMetrics(labelFont);
    const QRectF label(inner.left(), inner.top(), inner.width(), labelMetrics.height());
    painter.setFont(labelFont);
    painter.setPen(m_coral);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter, m_label);

    // The picture gets 16 points of space below the label and above the texts. On a short card
    // this height can reach zero or less, and then the picture is skipped.
    const QRectF pictureArea(inner.left(), label.bottom() + 16, inner.width(), texts.top() - 16 - label.bottom() - 16);
    if (!m_image.isNull() && pictureArea.height() > 0) {
        // The image keeps its proportions and is centred. For example, a 400 by 300 image in a 200
        // by 200 area becomes 200 by 150, with 25 free above and 25 below.
        const QSizeF size = QSizeF(m_image.size()).scaled(pictureArea.size(), Qt::KeepAspectRatio);
        const QRectF picture(pictureArea.center() - QPointF(size.width() / 2, size.height() / 2), size);
        softshadows::paintDropShadow(painter, picture, QColor(0, 0, 0, 128), 24, QPointF(0, 10));
        painter.drawImage(picture, m_image);
    }

    painter.setPen(Qt::white);
    painter.setFont(titleFont);
    QRectF line(texts.left(), texts.top(), texts.width(), titleMetrics.height());
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, m_title);
    line = QRectF(texts.left(), line.bottom() + 4, texts.width(), sizeMetrics.height());
    painter.setFont(base);
    painter.setPen(QColor(255, 255, 255, int(0.7 * 255)));
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, m_size);
    if (!m_price.isEmpty()) {
        line = QRectF(texts.left(), line.bottom() + 6, texts.width(), QFontMetricsF(priceFont).height());
        painter.setFont(priceFont);
        painter.setPen(Qt::white);
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, m_price);
    }

    QPainterPath pill;
    // A corner radius of half the height gives the capsule round ends.
    pill.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    QColor fill = m_coral;
    fill.setAlphaF(0.9f);
    painter.fillPath(pill, fill);
    const QPixmap icon
        = symbolicons::symbolPixmap(QStringLiteral("slider.horizontal.3"), Qt::white, int(iconSide), devicePixelRatioF());
    const QRectF iconRect(capsule.left() + 12, capsule.center().y() - iconSide / 2, iconSide, iconSide);
    painter.drawPixmap(iconRect, icon, QRectF(icon.rect()));
    painter.setFont(capsuleFont);
    painter.setPen(Qt::white);
    // The label starts 6 points after the icon and stops 12 points short of the capsule's right
    // edge.
    painter.drawText(QRectF(iconRect.right() + 6, capsule.top(), capsule.right() - 12 - iconRect.right() - 6, capsule.height()),
        Qt::AlignVCenter | Qt::AlignLeft, capsuleText);
}
