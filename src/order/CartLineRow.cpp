#include "CartLineRow.h"

#include "AmountField.h"
#include "AmountWidth.h"
#include "CurrencySymbol.h"
#include "LocaleNumber.h"

#include "model/Money.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "store/CartPictureLoader.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int cornerRadius = 14;
constexpr int pictureRadius = 10;
constexpr int shadowRoom = 4; // below and beside the card, for its shadow

QLabel *plainLabel(QWidget *parent, textstyle::Style style, const QColor &colour)
{
    QLabel *label = textstyle::plainLabel(QString(), style, parent);
    textstyle::setTextColour(label, colour);
    return label;
}

QFont withWeight(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

} // namespace

CartLineRow::CartLineRow(const CartItem &line, const AppSettings &settings, CartPictureLoader &pictures, QWidget *parent)
    : QWidget(parent)
    , m_line(line)
    , m_pictures(pictures)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14 + shadowRoom, 14, 14 + shadowRoom, 14 + shadowRoom);
    row->setSpacing(14);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setFixedSize(pictureSize, pictureSize);
    row->addWidget(m_picture, 0, Qt::AlignVCenter);
    connect(&m_pictures, &CartPictureLoader::loaded, this, [this](const QString &path) {
        if (path == m_line.thumbnailPath)
            showPicture();
    });

    // Stretches above and below centre the texts; an aligned item would lose
    // the height its wrapped lines need.
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addStretch(1);
    const QFont titleFont = withWeight(textstyle::font(textstyle::Style::callout), QFont::Medium);
    if (line.kind == CartLineKind::custom) {
        m_titleField = new QLineEdit(this);
        m_titleField->setObjectName(QStringLiteral("titleField"));
        m_titleField->setFrame(false);
        m_titleField->setPlaceholderText(QStringLiteral("Item name"));
        m_titleField->setFont(titleFont);
        m_titleField->setText(line.title);
        connect(m_titleField, &QLineEdit::textEdited, this, [this](const QString &text) { emit titleEdited(m_line.id, text); });
        texts->addWidget(m_titleField);
    } else {
        m_titleLabel = plainLabel(this, textstyle::Style::callout, textstyle::primary(this));
        m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
        m_titleLabel->setFont(titleFont);
        m_titleLabel->setWordWrap(true);
        texts->addWidget(m_titleLabel);
    }
    m_subtitle = plainLabel(this, textstyle::Style::caption, textstyle::secondary(this));
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_subtitle);
    m_detail = plainLabel(this, textstyle::Style::caption2, textstyle::tertiary(this));
    m_detail->setObjectName(QStringLiteral("detailLabel"));
    // Cut to two lines by showDetail(); the label's own width is what it may
    // take, and the cut follows that width whenever it changes.
    m_detail->setMinimumWidth(1);
    m_detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_detail->installEventFilter(this);
    texts->addWidget(m_detail);
    texts->addStretch(1);
    auto *textColumn = new QWidget(this);
    textColumn->setLayout(texts);
    texts->setContentsMargins(0, 0, 0, 0);
    row->addWidget(textColumn, 1);
    row->addSpacing(12);

    auto *amounts = new QVBoxLayout;
    amounts->setSpacing(8);
    m_total = plainLabel(this, textstyle::Style::title3, textstyle::primary(this));
    m_total->setObjectName(QStringLiteral("totalLabel"));
    m_total->setFont(withWeight(textstyle::font(textstyle::Style::title3), QFont::DemiBold));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amounts->addWidget(m_total, 0, Qt::AlignRight);

    auto *priceRow = new QHBoxLayout;
    priceRow->setSpacing(3);
    m_currency = plainLabel(this, textstyle::Style::callout, textstyle::secondary(this));
    m_price = new AmountField(AmountField::Sign::positive, 64, this);
    m_price->setObjectName(QStringLiteral("priceField"));
    m_price->setAccessibleName(QStringLiteral("Unit price"));
    connect(m_price, &QLineEdit::editingFinished, this, &CartLineRow::commitPrice);
    priceRow->addStretch(1);
    priceRow->addWidget(m_currency);
    priceRow->addWidget(m_price);
    amounts->addLayout(priceRow);

    auto *stepper = new QHBoxLayout;
    stepper->setSpacing(4);
    m_quantity = plainLabel(this, textstyle::Style::callout, textstyle::primary(this));
    m_quantity->setObjectName(QStringLiteral("quantityLabel"));
    m_decrement = new QToolButton(this);
    m_decrement->setObjectName(QStringLiteral("decrementButton"));
    m_decrement->setText(QStringLiteral("\u2212"));
    m_decrement->setAccessibleName(QStringLiteral("Decrement"));
    m_increment = new QToolButton(this);
    m_increment->setObjectName(QStringLiteral("incrementButton"));
    m_increment->setText(QStringLiteral("+"));
    m_increment->setAccessibleName(QStringLiteral("Increment"));
    connect(m_increment, &QToolButton::clicked, this, [this] {
        if (m_line.quantity < maxCartQuantity)
            emit quantityChosen(m_line.id, m_line.quantity + 1);
    });
    connect(m_decrement, &QToolButton::clicked, this, [this] {
        if (m_line.quantity > 1)
            emit quantityChosen(m_line.id, m_line.quantity - 1);
        else
            emit removalRequested(m_line);
    });
    stepper->addStretch(1);
    stepper->addWidget(m_quantity);
    stepper->addWidget(m_decrement);
    stepper->addWidget(m_increment);
    amounts->addLayout(stepper);
    row->addLayout(amounts);

    setLine(line, settings);
}

QString CartLineRow::kindSymbol(CartLineKind kind)
{
    switch (kind) {
    case CartLineKind::collection:
        return QStringLiteral("shippingbox");
    case CartLineKind::digital:
        return QStringLiteral("arrow.down.doc");
    case CartLineKind::product:
    case CartLineKind::custom:
        break;
    }
    return QStringLiteral("tag");
}

void CartLineRow::setLine(const CartItem &line, const AppSettings &settings)
{
    m_line = line;
    if (m_titleField) {
        if (m_titleField->text() != line.title)
            m_titleField->setText(line.title);
    } else {
        m_titleLabel->setText(line.title);
    }
    m_subtitle->setText(line.subtitle);
    m_subtitle->setVisible(!line.subtitle.isEmpty());
    m_detail->setVisible(!line.detail.isEmpty());
    showDetail();
    m_total->setText(settings.priceText(line.lineTotal()));
    reserveTotalWidth(settings);
    m_currency->setText(currencysymbol::currencySymbol(settings.currencyCode));
    m_price->fitLargestAmount(settings.moneyDecimals());
    // A price being typed stays as typed until it is handed over.
    if (!m_price->hasFocus() || localenumber::parseLocaleNumber(m_price->text()) == line.price)
        m_price->showAmount(line.price);
    m_quantity->setText(QStringLiteral("Qty %1").arg(line.quantity));
    m_increment->setEnabled(line.quantity < maxCartQuantity);
    // A line's picture changes only with its file: a price or a quantity
    // typed draws nothing again.
    if (m_picturePath != line.thumbnailPath)
        showPicture();
}

void CartLineRow::showDetail()
{
    const int width = std::max(1, m_detail->width());
    QTextLayout layout(m_line.detail, m_detail->font());
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < 2; line = layout.createLine()) {
        line.setLineWidth(width);
        // The second line runs on with the rest, ending in an ellipsis when cut.
        const qsizetype length = lines.size() == 1 ? m_line.detail.size() - line.textStart() : line.textLength();
        lines << m_line.detail.mid(line.textStart(), length);
    }
    layout.endLayout();
    if (lines.size() == 2)
        lines[1] = m_detail->fontMetrics().elidedText(lines[1], Qt::ElideRight, width);
    m_detail->setText(lines.join(QLatin1Char('\n')));
}

bool CartLineRow::eventFilter(QObject *watched, QEvent *event)
{
    // The row's own resize can come before its layout has given the detail
    // its width (a new row's does); the detail's own resize comes with it.
    if (watched == m_detail && event->type() == QEvent::Resize)
        showDetail();
    return QWidget::eventFilter(watched, event);
}

void CartLineRow::reserveTotalWidth(const AppSettings &settings)
{
    // Room for a six-figure total from the start, so that typing a price
    // does not widen the amounts and narrow the texts beside them, which
    // would wrap to another height. Every digit is drawn as the widest one,
    // and measured as the label measures its text.
    const QFontMetrics metrics = m_total->fontMetrics();
    const QString sample = amountwidth::withWidestDigits(settings.priceText(999999.99), metrics);
    const int reserved = metrics.boundingRect(0, 0, 2000, 2000, Qt::AlignRight, sample).width();
    if (m_total->minimumWidth() != reserved)
        m_total->setMinimumWidth(reserved);
}

void CartLineRow::commitPrice()
{
    const std::optional<double> value = localenumber::parseLocaleNumber(m_price->text());
    if (value && *value != m_line.price)
        emit priceEntered(m_line.id, *value);
    // The price as kept: the old one for text that is not a number, and one
    // handed over as the owner took it (rounded to the currency's minor unit).
    m_price->showAmount(m_line.price);
}

void CartLineRow::showPicture()
{
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(QSize(pictureSize, pictureSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, pictureSize, pictureSize);
    QPainterPath clip;
    clip.addRoundedRect(box, pictureRadius, pictureRadius);

    // Never the file itself: decoding a line's whole picture here held the
    // window for a tenth of a second per line.
    m_picturePath = m_line.thumbnailPath;
    const QImage image = m_pictures.picture(m_line.thumbnailPath);
    m_showsPicture = !image.isNull();
    if (m_showsPicture) {
        m_shownSymbol.clear();
        p.setClipPath(clip);
        const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
    } else if (m_pictures.isLoading(m_line.thumbnailPath)) {
        // An empty tile until the picture is read.
        m_shownSymbol.clear();
        p.fillPath(clip, textstyle::quaternary(this));
    } else {
        m_shownSymbol = kindSymbol(m_line.kind);
        p.fillPath(clip, textstyle::quaternary(this));
        const int symbol = 22;
        p.drawPixmap(QPointF((pictureSize - symbol) / 2.0, (pictureSize - symbol) / 2.0),
            symbolicons::symbolPixmap(m_shownSymbol, textstyle::secondary(this), symbol, ratio));
    }
    p.end();
    m_picture->setPixmap(pixmap);
}

void CartLineRow::paintEvent(QPaintEvent *)
{
    // The card with its shadow is drawn once per size and colour: its five
    // smoothed rounded fills cost a couple of milliseconds a row, every time
    // the sheet is drawn.
    const qreal ratio = devicePixelRatioF();
    const QColor face = palette().color(QPalette::Base);
    const QString key = QStringLiteral("ksv-cart-card-%1x%2@%3-%4")
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(face.rgba(), 8, 16, QLatin1Char('0'));
    QPixmap card;
    if (!QPixmapCache::find(key, &card)) {
        card = QPixmap(size() * ratio);
        card.setDevicePixelRatio(ratio);
        card.fill(Qt::transparent);
        QPainter p(&card);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(shadowRoom, 0, -shadowRoom, -shadowRoom);
        // A soft shadow two pixels down: a few widening rings of faint black.
        for (int i = 4; i >= 1; --i) {
            QPainterPath ring;
            ring.addRoundedRect(box.translated(0, 2).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0), cornerRadius + i / 2.0,
                cornerRadius + i / 2.0);
            p.fillPath(ring, QColor(0, 0, 0, 4));
        }
        QPainterPath shape;
        shape.addRoundedRect(box, cornerRadius, cornerRadius);
        p.fillPath(shape, face);
        p.end();
        QPixmapCache::insert(key, card);
    }
    QPainter(this).drawPixmap(0, 0, card);
}
