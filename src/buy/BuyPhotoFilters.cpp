/*
 * Builds the photos pane's filter button and its row of bucket chips, and turns clicks on them
 * into signals. The state they display comes in through show(), which the owner calls again after
 * each change. The chips are made once, in the constructor. The menu's actions are rebuilt on
 * every show() call.
 */
#include "BuyPhotoFilters.h"

#include "SymbolIcons.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

QString chipStyle(const QColor &colour, bool selected, const QColor &text)
{
    QColor fill = colour;
    // A selected chip gets a fill of its colour at a quarter opacity, with border and text in that
    // colour. An unselected chip has a transparent fill, a grey border at alpha 77 of 255 and the
    // normal text colour.
    fill.setAlphaF(selected ? 0.25f : 0);
    QColor border = selected ? colour : QColor(128, 128, 128, 77);
    return QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 9px; padding: 3px 8px; background: %2;"
                          " color: %3; font-size: 11px; font-weight: 500; }")
        .arg(border.name(QColor::HexArgb), fill.name(QColor::HexArgb), (selected ? colour : text).name(QColor::HexArgb));
}

} // namespace

BuyPhotoFilters::BuyPhotoFilters(QWidget *parent)
    : QObject(parent)
{
    m_menuButton = new QToolButton(parent);
    m_menuButton->setIcon(symbolIcon(QStringLiteral("line.3.horizontal.decrease.circle"), parent->palette().color(QPalette::ButtonText), 16));
    m_menuButton->setToolTip(QStringLiteral("Filter"));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setAutoRaise(true);
    // The menu starts empty; show() fills it.
    m_menuButton->setMenu(new QMenu(m_menuButton));

    m_chips = new QWidget(parent);
    auto *row = new QHBoxLayout(m_chips);
    row->setContentsMargins(8, 0, 8, 6);
    row->setSpacing(5);
    // The All chip carries nullopt, so its signal names no bucket.
    const std::vector<std::pair<std::optional<Decision>, QString>> chips {
        { std::nullopt, QStringLiteral("All") },
        { Decision::yes, QStringLiteral("Yes") },
        { Decision::maybe, QStringLiteral("Maybe") },
        { Decision::no, QStringLiteral("No") },
    };
    for (const auto &[bucket, title] : chips) {
        auto *button = new QPushButton(title, m_chips);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button);
        m_chipButtons.emplace_back(bucket, button);
        // The bucket is captured by value, so each chip emits its own bucket.
        connect(button, &QPushButton::clicked, this, [this, bucket] { emit bucketPicked(bucket); });
    }
    row->addStretch(1);
}

QPushButton *BuyPhotoFilters::chip(std::optional<Decision> bucket) const
{
    for (const auto &[b, button] : m_chipButtons) {
        // Optionals are compared, so nullopt finds the All chip; a bucket with no chip gives null.
        if (b == bucket)
            return button;
    }
    return nullptr;
}

void BuyPhotoFilters::show(std::optional<Decision> bucket, bool favouritesOnly, bool notOrderedOnly, const QSet<QUuid> &tags,
    const std::vector<TagDef> &studioTags)
{
    const QColor text = m_chips->palette().color(QPalette::WindowText);
    for (const auto &[b, button] : m_chipButtons) {
        // All takes the palette's highlight colour, while Yes, Maybe and No take fixed green,
        // orange and red.
        QColor colour = m_chips->palette().color(QPalette::Highlight);
        if (b == Decision::yes)
            colour = QColor(52, 199, 89);
        else if (b == Decision::maybe)
            colour = QColor(255, 149, 0);
        else if (b == Decision::no)
            colour = QColor(255, 59, 48);
        // Only the chip equal to the current bucket is styled as selected.
        button->setStyleSheet(chipStyle(colour, b == bucket, text));
    }

    QMenu *menu = m_menuButton->menu();
    // Clearing first removes the previous call's actions, so repeated calls do not pile up entries
    // or their connections.
    menu->clear();
    QAction *favourites = menu->addAction(QStringLiteral("Favourites only"));
    favourites->setCheckable(true);
    favourites->setChecked(favouritesOnly);
    connect(favourites, &QAction::toggled, this, &BuyPhotoFilters::favouritesOnlyToggled);
    QAction *notOrdered = menu->addAction(QStringLiteral("Not ordered"));
    notOrdered->setCheckable(true);
    notOrdered->setChecked(notOrderedOnly);
    connect(notOrdered, &QAction::toggled, this, &BuyPhotoFilters::notOrderedOnlyToggled);
    // The Tags heading is only added when the studio has at least one tag.
    if (!studioTags.empty())
        menu->addSection(QStringLiteral("Tags"));
    for (const TagDef &tag : studioTags) {
        QAction *action = menu->addAction(tag.name);
        action->setCheckable(true);
        // A tag id in the filter that is not among studioTags gets no entry here.
        action->setChecked(tags.contains(tag.id));
        // The id is copied, so the lambda does not refer into studioTags after this call.
        const QUuid id = tag.id;
        connect(action, &QAction::toggled, this, [this, id](bool on) { emit tagToggled(id, on); });
    }
}
