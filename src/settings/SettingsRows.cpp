/*
 * Factory functions for the settings form's widgets. Except for section, which parents its widget,
 * each function returns a widget without a parent, to be owned by whatever layout or widget it is
 * added to. Colours and fonts come from the palette and text-style helpers at creation time. For
 * pictures, showPicture tags the label with the path it asked for, loads the file asynchronously
 * through the PictureLoader and drops answers that no longer match. roundedPicture then turns the
 * image into a rounded pixmap at the label's device pixel ratio.
 */
#include "SettingsRows.h"

#include "platform/Palette.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "store/PictureLoader.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

settingsrows::Section settingsrows::section(const QString &title, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QStringLiteral("section:") + title);
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel *header = textstyle::plainLabel(title, textstyle::Style::headline, widget);
    header->setObjectName(QStringLiteral("sectionTitle"));
    header->setContentsMargins(4, 0, 0, 0);
    column->addWidget(header);

    // A section is a title label above a card frame. The card's layout is returned as rows, so
    // callers add into the card rather than the outer column.
    auto *card = new QFrame(widget);
    card->setObjectName(QStringLiteral("sectionCard"));
    // The selector names the card's object, so frames placed inside the card do not take its
    // background and border.
    card->setStyleSheet(QStringLiteral("QFrame#sectionCard { background: palette(base); border: 1px solid palette(midlight);"
                                       " border-radius: 8px; }"));
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(14, 10, 14, 10);
    rows->setSpacing(8);
    column->addWidget(card);
    return { widget, rows };
}

QWidget *settingsrows::column(std::initializer_list<QWidget *> items)
{
    auto *widget = new QWidget;
    auto *stack = new QVBoxLayout(widget);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    for (QWidget *item : items)
        stack->addWidget(item);
    return widget;
}

QWidget *settingsrows::labelledRow(const QString &label, QWidget *content)
{
    auto *widget = new QWidget;
    auto *line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(label, widget);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("rowLabel"));
    line->addWidget(title);
    // The stretch pushes the content to the trailing edge, however wide the label is.
    line->addStretch(1);
    line->addWidget(content);
    return widget;
}

QWidget *settingsrows::row(std::initializer_list<QWidget *> items, int spacing)
{
    auto *widget = new QWidget;
    auto *line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0)
        line->setSpacing(spacing);
    for (QWidget *item : items) {
        // A null item adds stretch instead. For example, { a, nullptr, b } puts a at the start and
        // b at the end.
        if (item)
            line->addWidget(item, 0, Qt::AlignVCenter);
        else
            line->addStretch(1);
    }
    return widget;
}

QLabel *settingsrows::caption(const QString &text)
{
    QLabel *label = textstyle::plainLabel(text, textstyle::Style::caption, nullptr);
    textstyle::setTextColour(label, textstyle::secondary(label));
    label->setWordWrap(true);
    return label;
}

QLabel *settingsrows::secondary(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    textstyle::setTextColour(label, textstyle::secondary(label));
    return label;
}

QLabel *settingsrows::symbol(const QString &name, int width)
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("symbol:") + name);
    // The pixmap is drawn at the label's device pixel ratio as it is when the label is created.
    label->setPixmap(symbolicons::symbolPixmap(name, textstyle::secondary(label), 18, label->devicePixelRatioF()));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(width);
    return label;
}

QPushButton *settingsrows::addButton(const QString &title)
{
    return symbolTitleButton(title, QStringLiteral("plus"));
}

QPushButton *settingsrows::symbolTitleButton(const QString &title, const QString &symbol)
{
    auto *button = new QPushButton(title);
    button->setIcon(symbolicons::symbolIcon(symbol, button->palette().color(QPalette::ButtonText), 16));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QToolButton *settingsrows::borderless(const QString &symbol, bool destructive)
{
    auto *button = new QToolButton;
    button->setObjectName(symbol);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    const QColor colour = destructive ? palette::destructiveRed() : button->palette().color(QPalette::ButtonText);
    button->setIcon(symbolicons::symbolIcon(symbol, colour, 16));
    return button;
}

QWidget *settingsrows::sliderRow(QSlider *&slider, QLabel *&valueText, int sliderWidth, int textWidth)
{
    slider = new QSlider(Qt::Horizontal);
    slider->setFixedWidth(sliderWidth);
    valueText = new QLabel;
    valueText->setFixedWidth(textWidth);
    valueText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    textstyle::setMonospacedDigits(valueText);
    return row({ slider, valueText });
}

QPixmap settingsrows::roundedPicture(const QImage &image, const QSize &size, bool fill, qreal radius, qreal devicePixelRatio)
{
    // All the work is in device pixels: a size of 100×100 at ratio 2 becomes 200×200.
    const QSize pixels = size * devicePixelRatio;
    const QImage scaled
        = image.scaled(pixels, fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // With fill, the pixmap is the target size and the expanded image overflows it, so the excess
    // is cropped. Without fill, the pixmap takes the scaled image's own size. For example, a
    // 400×200 image into 200×200 pixels: fill scales it to 400×200 and draws it at offset -100,0,
    // while fit scales it to 200×100 in a 200×100 pixmap.
    QPixmap picture(fill ? pixels : scaled.size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    // The radius is given in points, so it is scaled to device pixels like the image.
    clip.addRoundedRect(QRectF(picture.rect()), radius * devicePixelRatio, radius * devicePixelRatio);
    painter.setClipPath(clip);
    const QPoint offset((picture.width() - scaled.width()) / 2, (picture.height() - scaled.height()) / 2);
    painter.drawImage(offset, scaled);
    painter.end();
    // Setting the ratio makes the pixmap lay out at size in points.
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

void settingsrows::showPicture(QLabel *label, PictureLoader *pictures, const QString &path, const QSize &size, bool fill,
    qreal radius, const std::function<void(bool)> &arrived)
{
    if (!pictures)
        return;
    // The path asked for last: an answer for an earlier one is stale.
    static const char *const asked = "picturePath";
    const QVariant before = label->property(asked);
    // An equal path returns at once, even while the first request is still pending, so repeated
    // refreshes start no second load.
    if (before.isValid() && before.toString() == path)
        return;
    label->setProperty(asked, path);
    const qreal ratio = label->devicePixelRatioF();
    // Rounding up avoids asking for a picture a fraction of a pixel short. For example, 60×40 at
    // ratio 1.5 asks for 90×60, and at ratio 1.25 for 75×50.
    const QSize pixels(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
    pictures->request(path, pixels, fill ? PictureLoader::Fit::cover : PictureLoader::Fit::within, label,
        [label, path, size, fill, radius, ratio, arrived](const QImage &picture) {
            // A later showPicture call on this label changes the property, so this answer is
            // dropped and arrived is not called for it.
            if (label->property(asked).toString() != path)
                return;
            // A null image means the file could not be read; the label then keeps its current
            // pixmap.
            if (!picture.isNull())
                label->setPixmap(roundedPicture(picture, size, fill, radius, ratio));
            arrived(!picture.isNull());
        });
}
