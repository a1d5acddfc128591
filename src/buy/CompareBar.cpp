/*
 * Shows the compare list of a BuyModel's state and edits it back through BuyModel::edit. Every
 * model change calls refresh. refresh updates the count, the Clear button and whether side by side
 * is enabled, and it rebuilds the thumbnail strip only when the list of product IDs differs from
 * the one shown. Each thumbnail carries a remove button bound to its product's ID. Clear, remove
 * and side by side only change the state, and the next refresh redraws.
 */
#include "CompareBar.h"

#include "BuyModel.h"
#include "DesignSnapshot.h"

#include "platform/DeleteWhenIdle.h"
#include "platform/Fonts.h"
#include "platform/Palette.h"
#include "platform/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int thumbSide = 52;

} // namespace

CompareBar::CompareBar(BuyModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *heading = new QHBoxLayout;
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("compareCount"));
    m_count->setForegroundRole(QPalette::PlaceholderText);
    const QFont small = fonts::scaled(m_count->font(), 0.85);
    m_count->setFont(small);
    heading->addWidget(m_count);
    heading->addStretch(1);
    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_clear->setObjectName(QStringLiteral("compareClear"));
    m_clear->setFlat(true);
    m_clear->setFont(small);
    m_clear->setForegroundRole(QPalette::PlaceholderText);
    // The bar keeps one height: its place in the design row is kept while it is hidden.
    QSizePolicy clearPolicy = m_clear->sizePolicy();
    clearPolicy.setRetainSizeWhenHidden(true);
    m_clear->setSizePolicy(clearPolicy);
    heading->addWidget(m_clear);
    column->addLayout(heading);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The strip's scroll area has no scroll bars and is fixed at the thumbnail side plus 8, the
    // same height as each thumbnail label.
    scroll->setFixedHeight(thumbSide + 8);
    auto *stripWidget = new QWidget(scroll);
    m_strip = new QHBoxLayout(stripWidget);
    m_strip->setContentsMargins(0, 0, 0, 0);
    m_strip->setSpacing(8);
    // The trailing stretch keeps the thumbnails packed to the left. refresh inserts thumbnails
    // before it by index and keeps it when emptying the strip.
    m_strip->addStretch(1);
    scroll->setWidget(stripWidget);
    column->addWidget(scroll);

    m_sideBySide = new QPushButton(QStringLiteral("Compare side by side"), this);
    m_sideBySide->setObjectName(QStringLiteral("compareSideBySide"));
    m_sideBySide->setIcon(symbolIcon(QStringLiteral("rectangle.split.2x1"), palette().color(QPalette::ButtonText), 16));
    m_sideBySide->setMinimumHeight(32);
    column->addWidget(m_sideBySide);

    // Clear only empties compareItems; the resulting change reaches refresh, which then hides the
    // bar.
    connect(m_clear, &QPushButton::clicked, this, [this] { m_model.edit([](BuyState &s) { s.compareItems.clear(); }); });
    connect(m_sideBySide, &QPushButton::clicked, this, [this] { m_model.edit([](BuyState &s) { s.showCompare = true; }); });
    connect(&m_model, &BuyModel::changed, this, &CompareBar::refresh);
    refresh();
}

void CompareBar::refresh()
{
    const std::vector<ComparedProduct> &items = m_model.state().compareItems;
    setVisible(!items.empty());
    // The count, Clear and side-by-side states are updated on every change, even when the
    // thumbnails stay.
    m_count->setText(designsnapshot::compareCountText(int(items.size())));
    m_clear->setVisible(!items.empty());
    m_sideBySide->setEnabled(designsnapshot::canCompareSideBySide(int(items.size())));

    std::vector<QUuid> ids;
    for (const ComparedProduct &p : items)
        ids.push_back(p.id);
    // Same IDs in the same order: the thumbnails already shown stay, and their images are not
    // redrawn.
    if (ids == m_shownIDs)
        return;
    m_shownIDs = ids;
    // The click that asked for this may be an old thumbnail's remove button.
    emptyLayoutWhenIdle(m_strip, 1); // the stretch at the end stays
    const QColor remove = palette().color(QPalette::PlaceholderText);
    int index = 0;
    for (const ComparedProduct &p : items) {
        auto *thumb = new QLabel(m_strip->parentWidget());
        thumb->setObjectName(QStringLiteral("compareThumbnail"));
        thumb->setFixedSize(thumbSide + 8, thumbSide + 8);
        thumb->setAlignment(Qt::AlignCenter);
        thumb->setStyleSheet(QStringLiteral("background: %1; border-radius: 7px;").arg(palette::rgba(palette::grey(), 0.12)));
        if (!p.image.isNull()) {
            // The image is scaled to the thumbnail side times the device pixel ratio and tagged
            // with that ratio, so a 2× screen gets a 104-pixel image drawn at 52 points.
            QImage scaled = p.image.scaled(
                QSize(thumbSide, thumbSide) * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            scaled.setDevicePixelRatio(devicePixelRatioF());
            thumb->setPixmap(QPixmap::fromImage(scaled));
        }
        auto *x = new QToolButton(thumb);
        x->setObjectName(QStringLiteral("compareRemove"));
        x->setAutoRaise(true);
        x->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), remove, 14));
        x->setIconSize(QSize(14, 14));
        x->setFixedSize(16, 16);
        // The remove button sits in the thumbnail's top-right corner, at x = 60 − 16 = 44.
        x->move(thumb->width() - 16, 0);
        // The ID is copied into the lambda, so the button removes its own product even if the list
        // has changed since.
        const QUuid id = p.id;
        connect(x, &QToolButton::clicked, this,
            [this, id] { m_model.edit([&](BuyState &s) { designsnapshot::removeFromCompare(s.compareItems, id); }); });
        // index counts up from 0, so the thumbnails keep the list's order ahead of the stretch.
        m_strip->insertWidget(index++, thumb);
        thumb->show();
    }
}
