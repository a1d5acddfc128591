/*
 * A tool button whose instant-popup menu edits a ChooseFilter. The menu is rebuilt from the
 * current filter and tag list each time it opens. Every action edits a copy of the filter through
 * change, which stores it, refreshes the icon and emits filterChanged. The icon is filled and
 * tinted in the highlight colour while the filter's menu part is active.
 */
#include "FilterMenu.h"

#include "ChooseTexts.h"

#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QMenu>

FilterMenu::FilterMenu(QWidget *parent)
    : QToolButton(parent)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("filterMenu"));
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Hides the drop-down arrow so only the icon shows.
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    setToolTip(QStringLiteral("Filter by favourites, tags, or not-yet-ordered"));
    setIconSize(QSize(20, 20));
    setMenu(m_menu);
    // setTags does not rebuild; new tags appear the next time the menu opens.
    connect(m_menu, &QMenu::aboutToShow, this, &FilterMenu::rebuild);
    rebuild();
    updateIcon();
}

void FilterMenu::setFilter(const ChooseFilter &filter)
{
    m_filter = filter;
    updateIcon();
}

void FilterMenu::setTags(const std::vector<TagDef> &tags)
{
    m_tags = tags;
}

void FilterMenu::updateIcon()
{
    const bool active = m_filter.menuActive();
    const QColor tint = active ? palette().color(QPalette::Highlight) : textstyle::secondary(this);
    setIcon(symbolicons::symbolIcon(
        active ? QStringLiteral("line.3.horizontal.decrease.circle.fill") : QStringLiteral("line.3.horizontal.decrease.circle"),
        tint, 20));
}

void FilterMenu::change(const std::function<void(ChooseFilter &)> &edit)
{
    // filterChanged is emitted even when the edit left the filter as it was.
    ChooseFilter next = m_filter;
    edit(next);
    setFilter(next);
    emit filterChanged(next);
}

void FilterMenu::rebuild()
{
    // clear deletes the actions the menu owns, and their connections go with them.
    m_menu->clear();
    const QColor ink = palette().color(QPalette::WindowText);
    QAction *favourites
        = m_menu->addAction(symbolicons::symbolIcon(QStringLiteral("heart"), ink, 16), QStringLiteral("Favourites"));
    favourites->setCheckable(true);
    // Checked before connecting, so setting the starting state emits no change.
    favourites->setChecked(m_filter.favoritesOnly);
    connect(favourites, &QAction::toggled, this, [this](bool on) { change([on](ChooseFilter &f) { f.favoritesOnly = on; }); });

    QAction *notOrdered
        = m_menu->addAction(symbolicons::symbolIcon(QStringLiteral("cart.badge.minus"), ink, 16), QStringLiteral("Not ordered"));
    notOrdered->setCheckable(true);
    notOrdered->setChecked(m_filter.notOrderedOnly);
    connect(notOrdered, &QAction::toggled, this, [this](bool on) { change([on](ChooseFilter &f) { f.notOrderedOnly = on; }); });

    if (!m_tags.empty()) {
        m_menu->addSeparator();
        for (const TagDef &tag : m_tags) {
            QAction *toggle = m_menu->addAction(choosetexts::menuText(tag.name));
            toggle->setCheckable(true);
            toggle->setChecked(m_filter.tags.contains(tag.id));
            // Copied so the slot keeps the id after the loop's tag reference is gone.
            const QUuid id = tag.id;
            connect(toggle, &QAction::toggled, this, [this, id](bool on) {
                // The by-reference capture of on and id holds because change runs the edit before
                // returning.
                change([&](ChooseFilter &f) {
                    if (on)
                        f.tags.insert(id);
                    else
                        f.tags.remove(id);
                });
            });
        }
    }
    // Clear filters appears only while the filter's menu part is active.
    if (m_filter.menuActive()) {
        m_menu->addSeparator();
        QAction *clear = m_menu->addAction(QStringLiteral("Clear filters"));
        connect(clear, &QAction::triggered, this, [this] { change([](ChooseFilter &f) { f.clearMenu(); }); });
    }
}
