/*
 * Builds and paints the main window's left column: the header, a list with one row per AppSection,
 * and a footer with settings, sync and account buttons. Each row keeps its section as an int, and
 * clicks on rows, settings or account are only re-emitted as signals. setSelection and selection
 * map between that int and the highlighted row. The list's colours and icons are baked from the
 * palette, so styleList runs again on every palette change.
 */
#include "Sidebar.h"

#include "SidebarHeader.h"
#include "SymbolButton.h"
#include "SyncStatusButton.h"

#include "platform/ActivationRedraw.h"
#include "platform/ShellStyle.h"
#include "platform/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int kRowSymbolSize = 16;
// Role under which each row stores its AppSection as an int; styleList, setSelection and selection
// all read it back through AppSection(int).
const int kSectionRole = Qt::UserRole + 1;

} // namespace

Sidebar::Sidebar(StudioSync &sync, const QColor &coral, QWidget *parent)
    : QWidget(parent)
    , m_coral(coral)
{
    setFixedWidth(columnWidth);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new SidebarHeader(coral, this);
    column->addWidget(m_header);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("sectionList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setIconSize(QSize(kRowSymbolSize, kRowSymbolSize));
    // Without its own background fill the list lets the coral wash painted by paintEvent show
    // through.
    m_list->viewport()->setAutoFillBackground(false);
    // A sheet opening over the window does not draw the sections again.
    activationredraw::skipRedrawsThatShowNothingNew(*m_list);
    for (AppSection section : allAppSections) {
        auto *row = new QListWidgetItem(appsection::appSectionLabel(section), m_list);
        row->setData(kSectionRole, int(section));
    }
    styleList();
    // Fires on any user click, even on the row already selected; the window decides whether
    // anything changes.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item)
            emit sectionChosen(AppSection(item->data(kSectionRole).toInt()));
    });
    // Stretch factor 1 gives the list all spare height and keeps the footer at the bottom.
    column->addWidget(m_list, 1);

    auto *footer = new QVBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(4);
    footer->addWidget(shellstyle::hairline(Qt::Horizontal, this));

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 6);
    buttons->setSpacing(6);
    m_settings = new SymbolButton(QStringLiteral("gearshape"), this);
    m_settings->setObjectName(QStringLiteral("settingsButton"));
    m_settings->setToolTip(QStringLiteral("Settings"));
    connect(m_settings, &QAbstractButton::clicked, this, &Sidebar::settingsClicked);
    m_sync = new SyncStatusButton(sync, this);
    m_sync->setObjectName(QStringLiteral("syncButton"));
    m_account = new SymbolButton(QStringLiteral("person.crop.circle"), this);
    m_account->setObjectName(QStringLiteral("accountButton"));
    m_account->setToolTip(QStringLiteral("Account"));
    connect(m_account, &QAbstractButton::clicked, this, &Sidebar::accountClicked);
    buttons->addWidget(m_settings);
    // The stretch keeps settings at the left and pushes sync and account to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(m_sync);
    buttons->addWidget(m_account);
    footer->addLayout(buttons);
    column->addLayout(footer);
}

void Sidebar::styleList()
{
    // Row text follows WindowText and the symbols follow Highlight, read fresh on each call so a
    // palette change recolours both.
    const QColor text = palette().color(QPalette::WindowText);
    const QColor symbolColour = palette().color(QPalette::Highlight);
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *row = m_list->item(i);
        const auto section = AppSection(row->data(kSectionRole).toInt());
        row->setIcon(symbolicons::symbolIcon(appsection::appSectionSymbol(section), symbolColour, kRowSymbolSize));
    }
    // Hover and selection are the text colour at 5% and 10% alpha, so they show on light and dark
    // palettes alike.
    const QColor selected = shellstyle::withAlpha(text, 0.10);
    const QColor hover = shellstyle::withAlpha(text, 0.05);
    // Colours go in as HexArgb because a plain name() would drop the alpha and turn the
    // translucent hover and selection opaque.
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; padding: 0px 10px; outline: 0; }"
                                         "QListWidget::item { height: 28px; padding-left: 6px; border-radius: 6px;"
                                         " color: %1; }"
                                         "QListWidget::item:hover { background: %2; }"
                                         "QListWidget::item:selected { background: %3; color: %1; }")
                              .arg(text.name(QColor::HexArgb), hover.name(QColor::HexArgb), selected.name(QColor::HexArgb)));
}

void Sidebar::setSelection(std::optional<AppSection> section)
{
    // Blocks the list's signals while the window sets the highlight; sectionChosen only comes from
    // itemClicked, which a programmatic selection does not cause anyway.
    const QSignalBlocker blocker(m_list);
    // With no section, both the selection and the current item are cleared, so selection() then
    // gives nullopt.
    if (!section) {
        m_list->clearSelection();
        m_list->setCurrentItem(nullptr);
        return;
    }
    // A section with no matching row leaves the highlight as it was.
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *row = m_list->item(i);
        if (AppSection(row->data(kSectionRole).toInt()) == *section) {
            m_list->setCurrentItem(row);
            row->setSelected(true);
            return;
        }
    }
}

std::optional<AppSection> Sidebar::selection() const
{
    // The list is single-selection, so at most one row comes back; an empty selection gives
    // nullopt.
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return AppSection(selected.first()->data(kSectionRole).toInt());
}

void Sidebar::setSettingsHighlighted(bool highlighted)
{
    m_settings->setHighlighted(highlighted);
}

void Sidebar::setAccountHighlighted(bool highlighted)
{
    m_account->setHighlighted(highlighted);
}

void Sidebar::setAccountHelp(const QString &text)
{
    m_account->setToolTip(text);
}

void Sidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Paints the opaque window colour first, then a coral gradient over it: 10% alpha at the top,
    // 2% halfway down, clear at the bottom.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    QLinearGradient wash(0, 0, 0, height());
    wash.setColorAt(0.0, shellstyle::withAlpha(m_coral, 0.10));
    wash.setColorAt(0.5, shellstyle::withAlpha(m_coral, 0.02));
    wash.setColorAt(1.0, shellstyle::withAlpha(m_coral, 0.0));
    painter.fillRect(rect(), wash);
}

void Sidebar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The style sheet and icons hold colours baked in at styling time, so they are rebuilt when
    // the palette changes.
    if (event->type() == QEvent::PaletteChange)
        styleList();
}
