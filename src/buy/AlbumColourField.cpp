/*
 * A push button that shows the current album colour as a small rounded swatch with its name, and
 * on click opens a popup frame holding a scrollable grid of round swatches grouped by material.
 * setColours stores the list and selection and calls refresh, which redraws the closed button.
 * open calls fillPopover to rebuild the popup from scratch, then places and shows it. Both paths
 * first draw the flat hex colour and then ask the picture loader for the colour's texture,
 * redrawing when it arrives. Clicking a cell updates the selection, hides the popup, refreshes the
 * button and emits selectionChosen.
 */
#include "AlbumColourField.h"

#include "AlbumColourFieldRules.h"
#include "AlbumPanelRules.h"

#include "model/Colour.h"
#include "platform/Fonts.h"
#include "platform/Palette.h"
#include "platform/PopoverPlacement.h"
#include "platform/SymbolIcons.h"
#include "store/PictureLoader.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

namespace {

constexpr int popoverWidth = 320;
constexpr int popoverPadding = 14;
constexpr int popoverMaxHeight = 440;
// A popup cell is 30 points square and holds a 26-point swatch icon, leaving room for the button's
// own frame.
constexpr int cellSize = 30;
constexpr int cellSpacing = 6;

} // namespace

AlbumColourField::AlbumColourField(PictureLoader &pictures, QString swatchesFolder, QWidget *parent)
    : QPushButton(parent)
    , m_pictures(pictures)
    , m_swatchesFolder(std::move(swatchesFolder))
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton { padding: 6px 10px; border-radius: 8px; text-align: left;"
                                 " background: palette(base); border: 1px solid %1; }")
                      .arg(palette::rgba(palette::grey(), 0.25)));
    // Fixed left-to-right so the swatch always stays left of the name and chevron, whatever the
    // application's direction.
    setLayoutDirection(Qt::LeftToRight);
    // A Qt::Popup window owned by the button; Qt closes such windows on a click outside them.
    m_popover = new QFrame(this, Qt::Popup);
    m_popover->setObjectName(QStringLiteral("albumColourPopover"));
    m_popover->setFrameShape(QFrame::StyledPanel);
    auto *outer = new QVBoxLayout(m_popover);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(m_popover);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content is given a fixed width in fillPopover, so only vertical scrolling is ever
    // needed.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    outer->addWidget(m_scroll);
    connect(this, &QPushButton::clicked, this, &AlbumColourField::open);
    // With no colours yet, current() yields its grey fallback, so the button has a label before
    // setColours is called.
    refresh();
}

void AlbumColourField::setColours(const std::vector<AlbumColour> &colours, const std::optional<QUuid> &selection)
{
    m_colours = colours;
    m_selection = selection;
    refresh();
}

bool AlbumColourField::isOpen() const
{
    return m_popover->isVisible();
}

QPixmap AlbumColourField::swatch(
    const QImage &texture, const AlbumColour &colour, int size, double radius, qreal devicePixelRatio)
{
    // Sized in device pixels, then tagged with the ratio so it paints at size points: 18 at ratio
    // 2 gives a 36×36 pixmap.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, size, size), radius, radius);
    if (!texture.isNull()) {
        painter.setClipPath(shape);
        // Expanding keeps the texture's aspect and covers the square. A 200×100 texture into 26
        // becomes 52×26, placed at x = (26 − 52) / 2 = −13, so it is centred and the clip path
        // trims the overflow.
        const QSizeF fill = QSizeF(texture.size()).scaled(QSizeF(size, size), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(QPointF((size - fill.width()) / 2, (size - fill.height()) / 2), fill), texture);
    } else {
        painter.fillPath(shape, colour::colourFromHex(colour.hex));
    }
    return pixmap;
}

void AlbumColourField::readTexture(
    const AlbumColour &colour, int size, QObject *context, std::function<void(const QImage &)> show)
{
    const auto path = albumpanelrules::texturePath(colour, m_swatchesFolder);
    // A colour with no texture file never calls show, so its hex swatch stays.
    if (!path)
        return;
    // Rounded up so the texture is never smaller than the pixmap: 26 points at ratio 1.25 is 32.5,
    // read at 33 pixels.
    const int pixels = qCeil(size * devicePixelRatioF());
    m_pictures.request(*path, QSize(pixels, pixels), PictureLoader::Fit::cover, context, std::move(show));
}

void AlbumColourField::refresh()
{
    const AlbumColour current = albumcolourfieldrules::current(m_colours, m_selection);
    const qreal ratio = devicePixelRatioF();
    // Captures current and ratio by value, so a late answer still draws the colour that was
    // current when it was requested.
    const auto showSwatch = [this, current, ratio](const QImage &texture) {
        QPixmap framed = swatch(texture, current, 18, 4, ratio);
        {
            QPainter painter(&framed);
            painter.setRenderHint(QPainter::Antialiasing);
            QColor border = palette().color(QPalette::PlaceholderText);
            border.setAlphaF(0.35);
            painter.setPen(QPen(border, 1));
            // The half-point offset centres the 1-point pen on the pixel grid, keeping the border
            // inside the 18-point square.
            painter.drawRoundedRect(QRectF(0.5, 0.5, 17, 17), 4, 4);
        }
        setIcon(QIcon(framed));
    };
    setIconSize(QSize(18, 18));
    setText(current.displayName() + QStringLiteral("  ⌄"));
    setToolTip(current.displayName());
    // A texture already read is drawn again as it is.
    const QString path = albumpanelrules::texturePath(current, m_swatchesFolder).value_or(QString());
    // Only the same file with an already loaded image skips the request; a colour without texture
    // gives an empty path and goes on to readTexture, which returns at once.
    if (path == m_texturePath && !m_texture.isNull())
        return showSwatch(m_texture);
    showSwatch({});
    // The cached texture is cleared so an image from the previous colour can never be reused for
    // this path.
    m_texturePath = path;
    m_texture = QImage();
    // Each request takes a new number. If refresh runs for colour A (1) and then B (2), A's answer
    // arrives with 1 ≠ 2 and is dropped, so it cannot overwrite B.
    const int shown = ++m_shownSwatch;
    readTexture(current, 18, this, [this, showSwatch, shown](const QImage &texture) {
        if (shown != m_shownSwatch || texture.isNull())
            return;
        m_texture = texture;
        showSwatch(texture);
    });
}

void AlbumColourField::fillPopover()
{
    // A new content widget on every open; setWidget below replaces the previous one, so the rings
    // and colours always match the current selection.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(popoverPadding, popoverPadding, popoverPadding, popoverPadding);
    column->setSpacing(14);
    // How many cells fit across: (320 − 28 + 6) / (30 + 6) = 298 / 36 = 8 columns. The added
    // spacing accounts for the last cell needing none after it.
    const int columns = std::max(1, (popoverWidth - 2 * popoverPadding + cellSpacing) / (cellSize + cellSpacing));
    const qreal ratio = devicePixelRatioF();
    const QColor accent = palette().color(QPalette::Highlight);
    QColor quiet = palette().color(QPalette::PlaceholderText);
    quiet.setAlphaF(0.3);
    // One heading and grid per material, in order of first appearance in the list.
    for (const QString &material : albumcolourfieldrules::materials(m_colours)) {
        auto *group = new QVBoxLayout;
        group->setSpacing(6);
        auto *heading = new QLabel(material, content);
        QFont font = fonts::scaled(heading->font(), 0.85);
        font.setWeight(QFont::DemiBold);
        heading->setFont(font);
        heading->setForegroundRole(QPalette::PlaceholderText);
        group->addWidget(heading);
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(cellSpacing);
        grid->setVerticalSpacing(cellSpacing);
        int index = 0;
        for (const AlbumColour &colour : albumcolourfieldrules::coloursOfMaterial(m_colours, material)) {
            const bool chosen = m_selection && colour.id == *m_selection;
            auto *cell = new QToolButton(content);
            cell->setObjectName(QStringLiteral("albumSwatch"));
            cell->setAutoRaise(true);
            const auto showSwatch = [cell, colour, ratio, chosen, accent, quiet](const QImage &texture) {
                QPixmap picture = swatch(texture, colour, 26, 13, ratio);
                {
                    QPainter painter(&picture);
                    painter.setRenderHint(QPainter::Antialiasing);
                    // The chosen swatch gets a 3-point accent ring, the others a faint 1-point
                    // one. The ellipse is inset by half the width so the stroke stays inside 26
                    // points, e.g. 1.5, 1.5, 23, 23 for the chosen one.
                    const double width = chosen ? 3 : 1;
                    painter.setPen(QPen(chosen ? accent : quiet, width));
                    painter.drawEllipse(QRectF(width / 2, width / 2, 26 - width, 26 - width));
                }
                cell->setIcon(QIcon(picture));
            };
            showSwatch({});
            // The cell is the request's context; a null texture leaves the hex swatch in place.
            readTexture(colour, 26, cell, [showSwatch](const QImage &texture) {
                if (!texture.isNull())
                    showSwatch(texture);
            });
            cell->setIconSize(QSize(26, 26));
            cell->setFixedSize(cellSize, cellSize);
            cell->setToolTip(colour.displayName());
            // Copied out so the click handler does not depend on the loop's colour.
            const QUuid id = colour.id;
            connect(cell, &QToolButton::clicked, this, [this, id] {
                m_selection = id;
                // The popup is hidden before refresh and the signal, so listeners see the field
                // closed and already showing the new colour.
                m_popover->hide();
                refresh();
                emit selectionChosen(id);
            });
            // Row-major placement: with 8 columns, the tenth cell (index 9) goes to row 1, column
            // 1.
            grid->addWidget(cell, index / columns, index % columns, Qt::AlignCenter);
            ++index;
        }
        group->addLayout(grid);
        column->addLayout(group);
    }
    column->addStretch(1);
    m_scroll->setWidget(content);
    // The width is fixed before measuring, so sizeHint gives the height the content needs at that
    // width.
    content->setFixedWidth(popoverWidth);
    const int contentHeight = content->sizeHint().height();
    // Capped at 440. For content 600 high the popup is 440 with a scroll bar, and its width grows
    // by the bar so the content keeps 320. For content 300 high it is 300 with no bar.
    const int height = std::min(popoverMaxHeight, contentHeight);
    const int scrollBar = height < contentHeight ? m_scroll->verticalScrollBar()->sizeHint().width() : 0;
    m_scroll->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The frame is counted on both sides of each dimension.
    const int frame = 2 * m_popover->frameWidth();
    m_popover->setFixedSize(popoverWidth + scrollBar + frame, height + frame);
}

void AlbumColourField::open()
{
    fillPopover();
    // The button's rectangle in screen coordinates, which the placement helper aligns the popup
    // against, within the bounds it allows for this widget.
    const QRect anchor(mapToGlobal(QPoint(0, 0)), size());
    m_popover->move(popoverplacement::place(
        anchor, m_popover->size(), popoverplacement::boundsFor(*this, m_popover->size()), popoverplacement::Align::leading));
    m_popover->show();
}
