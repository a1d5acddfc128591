/*
 * Builds a "Custom" tool button whose menu is cleared and refilled each time it is about to show.
 * The menu has one action per product kind that starts from that kind's starter layout, and one
 * action per stored custom layout that reopens it. Every action opens a LayoutDesignerSheet over
 * the window, and that sheet's save callback writes the edited layout back to the store.
 */
#include "LayoutDesignerEntry.h"

#include "LayoutDesignerSheet.h"
#include "LayoutPresets.h"

#include "platform/SymbolIcons.h"
#include "store/ContentStore.h"

#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

LayoutDesignerEntry::LayoutDesignerEntry(ContentStore &store, Preferences &preferences, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_preferences(preferences)
{
    auto *row = new QVBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("menuButton"));
    m_button->setText(QStringLiteral("Custom"));
    m_button->setIcon(
        symbolicons::symbolIcon(QStringLiteral("square.grid.3x3.topleft.filled"), palette().color(QPalette::ButtonText), 16));
    m_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setMenu(new QMenu(m_button));
    row->addWidget(m_button, 0, Qt::AlignHCenter);
    // Refilling on aboutToShow lists layouts saved since the menu last opened; the call below
    // fills it once before the first show.
    connect(m_button->menu(), &QMenu::aboutToShow, this, &LayoutDesignerEntry::fillMenu);
    fillMenu();
}

void LayoutDesignerEntry::fillMenu()
{
    QMenu *menu = m_button->menu();
    menu->clear();
    const auto open = [this](const CustomLayout &layout) {
        // The sheet belongs to the window and may outlive this entry.
        ContentStore *store = &m_store;
        auto *sheet = new LayoutDesignerSheet(
            layout, m_store, m_preferences, [store](const CustomLayout &edited) { store->saveCustomLayout(edited); }, window());
        // The sheet deletes itself once closed, so nothing here keeps or frees it.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    };
    for (const ProductKind kind : { ProductKind::collage, ProductKind::artPanel, ProductKind::cluster }) {
        const QString kindText = QString::fromUtf8(jsonkit::enumText(kind)).toLower();
        menu->addAction(QStringLiteral("New custom ") + kindText + QStringLiteral("…"), this,
            [open, kind] { open(layoutpresets::starterLayout(kind)); });
    }
    if (m_store.customLayouts().empty())
        return;
    menu->addSeparator();
    for (const CustomLayout &layout : m_store.customLayouts()) {
        const QUuid id = layout.id;
        // The action captures only the id and looks the layout up again when triggered, so it
        // opens the stored version as it is then; if no stored layout has that id any more,
        // nothing opens.
        menu->addAction(QStringLiteral("Edit “") + layout.name + QStringLiteral("”…"), this, [this, open, id] {
            for (const CustomLayout &stored : m_store.customLayouts()) {
                if (stored.id == id)
                    open(stored);
            }
        });
    }
}
