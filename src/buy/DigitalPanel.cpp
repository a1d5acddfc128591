/*
 * Shows one card per enabled digital option inside a scroll area, and rebuilds every card from
 * scratch whenever the model, the settings or the photos signal a change. rebuild empties the card
 * column, then adds either an empty-state hint or cards with a symbol, name, subtitle, price and
 * Add control. Per-photo options get a tool button whose menu is refilled from the current photos
 * each time it opens, so its counts are current. Other options are added as soon as Add is
 * clicked. After an addition the openCart callback runs, when one was given.
 */
#include "DigitalPanel.h"

#include "BuyCart.h"
#include "BuyModel.h"
#include "DigitalPanelRules.h"

#include "choose/FileNameOrder.h"
#include "platform/DeleteWhenIdle.h"
#include "platform/SymbolIcons.h"
#include "store/ContentStore.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

DigitalPanel::DigitalPanel(ContentStore &store, BuyModel &model, std::function<void()> openCart, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_model(model)
    , m_openCart(std::move(openCart))
{
    // Zero margins let the scroll area fill the panel edge to edge.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable content widget stretches to the viewport's width, so the cards span it and
    // scrolling appears only when they overflow vertically.
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);

    // The cards sit in their own nested layout so that the stretch added after it stays below them
    // and survives each rebuild's emptying of m_cards.
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(18);
    column->addLayout(m_cards);
    column->addStretch(1);

    connect(&model, &BuyModel::changed, this, &DigitalPanel::rebuild);
    connect(&store, &ContentStore::settingsChanged, this, &DigitalPanel::rebuild);
    connect(&store, &ContentStore::itemsChanged, this, &DigitalPanel::rebuild);
    connect(&store, &ContentStore::itemsUpdated, this, &DigitalPanel::rebuild);
    // First fill; the connections above keep the cards current after this.
    rebuild();
}

void DigitalPanel::rebuild()
{
    // A rebuild can come from one of the old cards' own menu actions.
    deletewhenidle::emptyLayoutWhenIdle(m_cards);
    // m_cards is nested in column, which lives on content, so this is the scroll content widget
    // that every new card and label is parented to.
    QWidget *content = m_cards->parentWidget();
    const std::vector<DigitalOption> options = digitalpanelrules::enabledOptions(m_store.settings());
    if (options.empty()) {
        auto *none
            = new QLabel(QStringLiteral("No digital options enabled — add or switch them on in Settings (Ctrl+,)."), content);
        none->setObjectName(QStringLiteral("digitalEmpty"));
        none->setForegroundRole(QPalette::PlaceholderText);
        none->setWordWrap(true);
        m_cards->addWidget(none);
        // A widget added to an already visible parent stays hidden until shown, so each rebuild
        // shows what it adds.
        none->show();
        return;
    }
    // Read once per rebuild and used for every card's symbol.
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    for (const DigitalOption &option : options) {
        auto *card = new QFrame(content);
        card->setObjectName(QStringLiteral("digitalCard"));
        card->setStyleSheet(QStringLiteral("#digitalCard { background: palette(base); border-radius: 14px; }"));
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(14, 14, 14, 14);
        row->setSpacing(14);
        auto *symbol = new QLabel(card);
        symbol->setFixedWidth(34);
        symbol->setAlignment(Qt::AlignCenter);
        // Passing the device pixel ratio makes the 24-point symbol render sharply on high-density
        // screens.
        symbol->setPixmap(symbolicons::symbolPixmap(digitalpanelrules::cardSymbol(option), secondary, 24, devicePixelRatioF()));
        row->addWidget(symbol);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = new QLabel(option.name, card);
        QFont bold = name->font();
        bold.setWeight(QFont::DemiBold);
        name->setFont(bold);
        // Plain text shows an option name exactly as typed, even if it looks like markup.
        name->setTextFormat(Qt::PlainText);
        texts->addWidget(name);
        auto *subtitle = new QLabel(digitalpanelrules::cardSubtitle(option), card);
        subtitle->setObjectName(QStringLiteral("digitalCardSubtitle"));
        subtitle->setForegroundRole(QPalette::PlaceholderText);
        texts->addWidget(subtitle);
        row->addLayout(texts);
        row->addStretch(1);
        auto *price = new QLabel(m_store.settings().priceText(option.price), card);
        price->setForegroundRole(QPalette::PlaceholderText);
        row->addWidget(price);

        const QIcon plus = symbolicons::symbolIcon(QStringLiteral("plus"), palette().color(QPalette::ButtonText), 14);
        // Per-photo options need a target choice, so they get a menu instead of a plain button.
        if (option.perImage) {
            auto *add = new QToolButton(card);
            add->setObjectName(QStringLiteral("digitalAddMenu"));
            add->setText(QStringLiteral("Add"));
            add->setIcon(plus);
            add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            // InstantPopup opens the menu on any click; the button has no separate default action.
            add->setPopupMode(QToolButton::InstantPopup);
            // The menu is a child of the button, so it is deleted along with its card.
            auto *menu = new QMenu(add);
            // The counts are taken each time the menu opens.
            connect(menu, &QMenu::aboutToShow, this, [this, menu, option] {
                // Clearing drops the previous opening's actions together with their triggered
                // connections, so each target appears once.
                menu->clear();
                FileNameOrder order;
                const auto selected = digitalpanelrules::selectedPhoto(m_store.items(), m_model.state().selectedPhotoID);
                const int tagged = int(
                    digitalpanelrules::photosTagged(m_store.items(), m_store.settings().tags, QStringLiteral("Digital"), order)
                        .size());
                for (const auto &item : digitalpanelrules::targetMenu(selected, tagged, int(m_store.items().size()))) {
                    QAction *action = menu->addAction(item.text);
                    action->setEnabled(item.enabled);
                    // The target is copied out, so the handler does not depend on the temporary
                    // menu vector.
                    const digitalpanelrules::Target target = item.target;
                    connect(action, &QAction::triggered, this, [this, option, target] {
                        // The selected photo is read again when the action fires, not when the
                        // menu opened. The cart opens only when the addition reports success and a
                        // callback exists.
                        if (buycart::addDigitalFiles(m_store, option, target, m_model.state().selectedPhotoID) && m_openCart)
                            m_openCart();
                    });
                    // A separator sets the single-photo entry apart from the group targets; there
                    // is none when no photo is picked.
                    if (target == digitalpanelrules::Target::selected)
                        menu->addSeparator();
                }
            });
            add->setMenu(menu);
            row->addWidget(add);
        } else {
            // Options that are not per-photo are added as one item, with no target choice.
            auto *add = new QPushButton(plus, QStringLiteral("Add"), card);
            add->setObjectName(QStringLiteral("digitalAdd"));
            connect(add, &QPushButton::clicked, this, [this, option] {
                // Unlike the per-photo path, no result is checked here, so the cart opens after
                // every click when a callback is set.
                buycart::addDigitalOption(m_store, option);
                if (m_openCart)
                    m_openCart();
            });
            row->addWidget(add);
        }
        m_cards->addWidget(card);
        card->show();
    }
}
