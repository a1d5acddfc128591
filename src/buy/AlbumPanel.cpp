/*
 * Builds the album card: the album name, a cover thumbnail with its file name, and box, spine and
 * ribbon colour fields with a hide-ribbon checkbox in a wrapping row. Every user choice is written
 * only into the BuyModel through edit. refresh, run on model and store change signals, reads the
 * model and settings back into the preview, labels and fields. previewContent resolves the
 * design's colours and textures into what the preview draws, and addAlbumToCart builds the cart
 * line from the same lookups.
 */
#include "AlbumPanel.h"

#include "AlbumColourField.h"
#include "AlbumPanelRules.h"
#include "AlbumPreviewWidget.h"
#include "BuyCart.h"
#include "BuyModel.h"
#include "ProductPanelHeading.h"
#include "WrapRow.h"

#include "model/Colour.h"
#include "platform/Palette.h"
#include "store/ContentStore.h"
#include "store/ImageCache.h"
#include "store/StoragePaths.h"

#include <QCheckBox>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <tuple>

namespace {

// A column headed by a panel heading; label, when given, receives that heading so the caller can
// change its text later.
QVBoxLayout *headed(const QString &text, QWidget *parent, QLabel **label = nullptr)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    QLabel *h = productpanelheading::panelHeading(text, parent);
    if (label)
        *label = h;
    column->addWidget(h);
    return column;
}

// A null image when the colour has no texture file.
QImage imageOf(ImageCache &cache, const std::optional<QString> &path)
{
    return path ? cache.image(*path) : QImage();
}

} // namespace

AlbumPanel::AlbumPanel(ContentStore &store, BuyModel &model, ImageCache &cache, std::function<void()> openCart,
    AlbumPreviewWidget &preview, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_model(model)
    , m_cache(cache)
    , m_openCart(std::move(openCart))
    , m_preview(preview)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("albumCard"));
    card->setStyleSheet(QStringLiteral("#albumCard { background: palette(base); border-radius: 18px;"
                                       " border: 1.5px solid %1; }")
                            .arg(palette::rgba(palette::cardTint(), 0.18)));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(20, 20, 20, 20);
    cardColumn->setSpacing(16);

    QVBoxLayout *cover = headed(QString(), card, &m_nameHeading);
    auto *coverRow = new QHBoxLayout;
    coverRow->setSpacing(10);
    m_coverThumb = new QLabel(card);
    m_coverThumb->setFixedSize(30, 30);
    coverRow->addWidget(m_coverThumb);
    m_coverText = new QLabel(card);
    m_coverText->setObjectName(QStringLiteral("albumCoverText"));
    m_coverText->setForegroundRole(QPalette::PlaceholderText);
    coverRow->addWidget(m_coverText);
    coverRow->addStretch(1);
    cover->addLayout(coverRow);
    cardColumn->addLayout(cover);

    const QString swatches = store.environment().paths.albumSwatchesFolder();
    // The three fields side by side, wrapping in a narrow window rather than
    // squeezing their names.
    auto *colours = new WrapRow(24, 12, QMargins(), card, WrapRow::Align::top);
    // Each field sits with its heading in its own holder widget. The field and the holder's column
    // are both returned so the ribbon's column can also take the checkbox.
    const auto field = [&](const QString &title, const QString &name) {
        auto *holder = new QWidget(colours);
        QVBoxLayout *column = headed(title, holder);
        column->setContentsMargins(0, 0, 0, 0);
        holder->setLayout(column);
        // All three fields share the panel's picture loader.
        auto *colourField = new AlbumColourField(m_pictures, swatches, holder);
        colourField->setObjectName(name);
        column->addWidget(colourField);
        colours->addItem(holder);
        return std::pair(colourField, column);
    };
    m_box = field(QStringLiteral("Box colour"), QStringLiteral("albumBoxColour")).first;
    m_spine = field(QStringLiteral("Spine colour"), QStringLiteral("albumSpineColour")).first;
    QVBoxLayout *ribbon = nullptr;
    std::tie(m_ribbon, ribbon) = field(QStringLiteral("Ribbon"), QStringLiteral("albumRibbonColour"));
    // The effect is created once here; refresh casts graphicsEffect back to it to dim the ribbon
    // when hidden, so it must not be replaced.
    m_ribbon->setGraphicsEffect(new QGraphicsOpacityEffect(m_ribbon));
    m_hideRibbon = new QCheckBox(QStringLiteral("Hide ribbon"), ribbon->parentWidget());
    m_hideRibbon->setObjectName(QStringLiteral("hideRibbon"));
    ribbon->addWidget(m_hideRibbon);
    cardColumn->addWidget(colours);
    column->addWidget(card);

    // Turns a member pointer into a slot that writes the chosen id into that field of the design,
    // e.g. &AlbumDesign::spineColourID for the spine field.
    const auto chooseColour = [this](std::optional<QUuid> AlbumDesign::*field) {
        return [this, field](const QUuid &id) { m_model.edit([&](BuyState &s) { s.album.*field = id; }); };
    };
    connect(m_box, &AlbumColourField::selectionChosen, this, chooseColour(&AlbumDesign::boxColourID));
    connect(m_spine, &AlbumColourField::selectionChosen, this, chooseColour(&AlbumDesign::spineColourID));
    connect(m_ribbon, &AlbumColourField::selectionChosen, this, chooseColour(&AlbumDesign::ribbonColourID));
    connect(m_hideRibbon, &QCheckBox::toggled, this, [this](bool on) {
        // refresh calls setChecked with the model's own value; this check keeps the resulting
        // toggled signal from issuing a redundant edit.
        if (on != m_model.state().album.hideRibbon)
            m_model.edit([on](BuyState &s) { s.album.hideRibbon = on; });
    });
    // The panel keeps no copy of the design, so any change to the model, the settings or the photo
    // items redraws it.
    connect(&m_model, &BuyModel::changed, this, &AlbumPanel::refresh);
    connect(&store, &ContentStore::settingsChanged, this, &AlbumPanel::refresh);
    connect(&store, &ContentStore::itemsChanged, this, &AlbumPanel::refresh);
    connect(&store, &ContentStore::itemsUpdated, this, &AlbumPanel::refresh);
    refresh();
}

// Empty when no cover is set or when the cover photo is no longer among the store's items.
std::optional<ImageItem> AlbumPanel::coverItem() const
{
    const auto &id = m_model.state().album.coverImageID;
    if (!id)
        return std::nullopt;
    for (const ImageItem &item : m_store.items())
        if (item.id == *id)
            return item;
    return std::nullopt;
}

AlbumPreviewContent AlbumPanel::previewContent() const
{
    const AppSettings &settings = m_store.settings();
    const AlbumDesign &album = m_model.state().album;
    const QString swatches = m_store.environment().paths.albumSwatchesFolder();
    const AlbumColour box = albumpanelrules::boxColour(album, settings);
    const AlbumColour spine = albumpanelrules::spineColour(album, settings);
    AlbumPreviewContent content;
    if (const auto item = coverItem())
        content.cover = m_cache.image(item->displayPath);
    content.boxColour = colour::colourFromHex(box.hex);
    // Each texture is read through the cache, or left null when the colour has none, in which case
    // the preview falls back to the plain colour.
    content.boxTexture = imageOf(m_cache, albumpanelrules::texturePath(box, swatches));
    content.spineColour = colour::colourFromHex(spine.hex);
    content.spineTexture = imageOf(m_cache, albumpanelrules::texturePath(spine, swatches));
    content.ribbonColour = colour::colourFromHex(albumpanelrules::ribbonColour(album, settings).hex);
    content.showRibbon = !album.hideRibbon;
    return content;
}

void AlbumPanel::refresh()
{
    const AppSettings &settings = m_store.settings();
    const AlbumDesign &album = m_model.state().album;
    const AlbumPreviewContent content = previewContent();
    m_preview.setContent(content);
    m_nameHeading->setText(settings.albumName);

    const std::optional<ImageItem> item = coverItem();
    // The thumbnail needs both the loaded image and the item for its file name; otherwise the hint
    // text is shown in its place.
    if (!content.cover.isNull() && item) {
        const qreal ratio = devicePixelRatioF();
        QPixmap thumb(QSize(30, 30) * ratio);
        thumb.setDevicePixelRatio(ratio);
        thumb.fill(Qt::transparent);
        QPainter painter(&thumb);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, 30, 30), 5, 5);
        painter.setClipPath(clip);
        // Same cover fill as the swatches: a 300×200 photo scales to 45×30 and sits at x = −7.5,
        // so the rounded clip trims both sides.
        const QSizeF fill = QSizeF(content.cover.size()).scaled(QSizeF(30, 30), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(QPointF((30 - fill.width()) / 2, (30 - fill.height()) / 2), fill), content.cover);
        // Painting is finished before the pixmap is handed to the label.
        painter.end();
        m_coverThumb->setPixmap(thumb);
        m_coverThumb->show();
        m_coverText->setText(item->filename);
    } else {
        m_coverThumb->hide();
        m_coverText->setText(QStringLiteral("Click a photo on the left to set the cover"));
    }

    // Box and spine choose from the same album colour list; the ribbon has its own.
    m_box->setColours(settings.albumColours, album.boxColourID);
    m_spine->setColours(settings.albumColours, album.spineColourID);
    m_ribbon->setColours(settings.ribbonColours, album.ribbonColourID);
    // A hidden ribbon leaves its field disabled and drawn at half opacity, and the checkbox
    // mirrors the model.
    m_ribbon->setEnabled(!album.hideRibbon);
    static_cast<QGraphicsOpacityEffect *>(m_ribbon->graphicsEffect())->setOpacity(album.hideRibbon ? 0.5 : 1.0);
    m_hideRibbon->setChecked(album.hideRibbon);
}

void AlbumPanel::addAlbumToCart()
{
    const AppSettings &settings = m_store.settings();
    const AlbumDesign &album = m_model.state().album;
    // The file name goes on the line only while the photo is still among the items.
    const std::optional<ImageItem> item = coverItem();
    const albumpanelrules::AlbumLine line
        = albumpanelrules::line(album, settings, item ? std::optional(item->filename) : std::nullopt);
    // The content holds copies of its pictures: it is drawn on the store's thread.
    buycart::addAlbum(m_store, line,
        [content = previewContent()] { return Result<QImage>(albumpreviewpainter::renderAlbumThumbnail(content)); });
    // The cart opener is optional.
    if (m_openCart)
        m_openCart();
}
