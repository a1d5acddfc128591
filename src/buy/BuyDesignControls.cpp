/*
 * Builds the Buy screen's row of design controls from rowControls: sliders, layout and aspect
 * menus, the custom-layout menu and the per-frame mount button. refresh compares a shape string of
 * the kind, controls and layout-menu entries. Only a changed shape rebuilds the widgets; otherwise
 * current values are pushed into the existing widgets. Each control writes back through
 * m_model.edit, whose changed signal calls refresh again. The per-frame mount popover is a child
 * popup whose destruction clears the model's showFrameMounts flag.
 */
#include "BuyDesignControls.h"

#include "BuyLayouts.h"
#include "BuyShell.h"
#include "DesignGeometry.h"
#include "LengthSliderGroup.h"
#include "WrapRow.h"

#include "layout/LayoutPresets.h"
#include "platform/DeleteWhenIdle.h"
#include "platform/PopupAnchor.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "store/ContentStore.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace designcontrols;

namespace {

// What decides the row's widgets: the controls with their lock state, and
// the Layout menu's entries.
QString rowShape(const std::vector<RowControl> &row, const std::vector<LayoutMenuItem> &menu)
{
    // Each control adds its enum number, a + or - for enabled, and its width. For example, control
    // 3, enabled, 120 wide gives "3+120;". Each menu entry adds its title and tag with separator
    // characters, dividers included.
    QString shape;
    for (const RowControl &item : row)
        shape += QString::number(int(item.control)) + (item.enabled ? u'+' : u'-') + QString::number(item.width) + u';';
    for (const LayoutMenuItem &item : menu)
        shape += item.title + u'\x1f' + item.tag + u'\x1e';
    return shape;
}

} // namespace

BuyDesignControls::BuyDesignControls(BuyModel &model, ContentStore &store, std::function<DesignStudio()> studio,
    std::function<void(const CustomLayout &)> editLayout, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_store(store)
    , m_studio(std::move(studio))
    , m_editLayout(std::move(editLayout))
{
    // These margins match setHeadingShown(true).
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 0, 16, 12);
    stack->setSpacing(6);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("heading"));
    QFont font = m_heading->font();
    font.setWeight(QFont::DemiBold);
    m_heading->setFont(font);
    m_heading->setForegroundRole(QPalette::PlaceholderText);
    stack->addWidget(m_heading);
    connect(&m_model, &BuyModel::changed, this, &BuyDesignControls::refresh);
    connect(&m_store, &ContentStore::customLayoutsChanged, this, &BuyDesignControls::refresh);
    connect(&m_store, &ContentStore::settingsChanged, this, [this] {
        // Slider captions capture a copy of the settings when built, so only a rebuild picks up
        // new settings; clearing the shape forces it.
        m_shape.clear(); // the captions' unit may have changed
        refresh();
    });
    // The shape always contains "|", so it never equals the empty m_shape and this first call
    // builds the row.
    refresh();
}

BuyDesignControls::~BuyDesignControls()
{
    // The popover is a child: its end must not reach back into a half-destroyed row.
    if (m_popover)
        m_popover->disconnect(this);
}

void BuyDesignControls::setHeadingShown(bool shown)
{
    m_headingShown = shown;
    // Hiding the heading also drops the row's margins, so the row fits flush where it is placed.
    layout()->setContentsMargins(shown ? 16 : 0, 0, shown ? 16 : 0, shown ? 12 : 0);
    // An empty heading stays hidden even when shown is requested.
    m_heading->setVisible(shown && !m_heading->text().isEmpty());
}

void BuyDesignControls::refresh()
{
    const BuyDesigns &designs = m_model.state().designs;
    const DesignStudio studio = m_studio();
    const ProductKind kind = designs.currentKind();
    const auto row = rowControls(designs, studio);
    const QString shape
        = QString::number(int(kind)) + u'|' + rowShape(row, layoutMenuItems(presetsFor(kind), kind, studio.customLayouts));
    // rebuild reads every value itself, so nothing more is needed here.
    if (shape != m_shape) {
        m_shape = shape;
        rebuild();
        return;
    }
    // Same controls: only their values and the menus' current entries follow the designs.
    for (auto *group : m_row->findChildren<LengthSliderGroup *>())
        group->setValue(sliderValue(designs, studio, Control(group->property("control").toInt())));
    if (auto *menu = m_row->findChild<QComboBox *>(QStringLiteral("layoutMenu"))) {
        // The blocker keeps the programmatic change from emitting signals; findData gives -1 when
        // no entry has the tag, leaving none selected.
        const QSignalBlocker quiet(menu);
        menu->setCurrentIndex(menu->findData(layoutTag(designs, kind)));
    }
    // Both cellAspect and shape create a menu named "aspectMenu"; findChild updates only the first
    // one found.
    if (auto *menu = m_row->findChild<QComboBox *>(QStringLiteral("aspectMenu"))) {
        const QSignalBlocker quiet(menu);
        menu->setCurrentIndex(menu->findData(int(aspectValue(designs))));
    }
}

void BuyDesignControls::rebuild()
{
    // The change that rebuilds the row may come from one of its own menus.
    deletewhenidle::deleteWhenIdle(m_row);
    const BuyDesigns &designs = m_model.state().designs;
    const ProductKind kind = designs.currentKind();
    m_heading->setText(rowHeading(kind));
    m_heading->setVisible(m_headingShown && !m_heading->text().isEmpty());
    // A card too narrow for every control at its size puts the rest on another line.
    auto *row = new WrapRow(12, 8, QMargins(), this);
    // m_row points at the new row at once, while the old one waits for deletion.
    m_row = row;
    m_row->setObjectName(QStringLiteral("designRow"));
    const std::vector<RowControl> controls = rowControls(designs, m_studio());
    for (size_t i = 0; i < controls.size(); ++i) {
        // The cluster's per-frame button stays beside "Mount (all)", 4 points from it.
        if (controls[i].control == Control::mountAll && i + 1 < controls.size()
            && controls[i + 1].control == Control::frameMounts) {
            // The pair is wrapped in one widget so WrapRow never puts the button on a different
            // line from its slider.
            auto *group = new QWidget(m_row);
            group->setObjectName(QStringLiteral("mountGroup"));
            auto *line = new QHBoxLayout(group);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(4);
            QWidget *slider = makeControl(controls[i]);
            QWidget *button = makeControl(controls[i + 1]);
            line->addWidget(slider, 0, Qt::AlignVCenter);
            line->addWidget(button, 0, Qt::AlignVCenter);
            row->addItem(group);
            // Skips the frameMounts entry that this group has already consumed.
            ++i;
            continue;
        }
        row->addItem(makeControl(controls[i]));
    }
    // layout() is the QVBoxLayout made in the constructor, so the row goes below the heading.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_row);
    m_row->show();
    // Activating now gives the new row its geometry before the next paint.
    layout()->activate();
}

QWidget *BuyDesignControls::makeControl(const RowControl &item)
{
    const BuyDesigns &designs = m_model.state().designs;
    const DesignStudio studio = m_studio();
    const ProductKind kind = designs.currentKind();
    const QString name = QStringLiteral("control%1").arg(int(item.control));

    if (item.isSlider()) {
        // Copied by value into the caption function; this is why a settings change must rebuild
        // the row.
        const AppSettings settings = m_store.settings();
        const QString word = item.word;
        auto *group = new LengthSliderGroup(
            item.minimum, item.maximum, item.step, item.width,
            [word, settings](double inches) { return sliderCaption(word, inches, settings); }, m_row);
        group->setObjectName(name);
        group->setProperty("control", int(item.control));
        group->setValue(sliderValue(designs, studio, item.control));
        // A disabled control is shown locked instead of being left out, so the row's shape stays
        // the same.
        group->setLocked(!item.enabled);
        const Control control = item.control;
        connect(group, &LengthSliderGroup::valueChanged, this, [this, control](double inches) {
            // The studio is read when the value changes, not when the slider was built.
            const DesignStudio now = m_studio();
            m_model.edit([&](BuyState &s) { setSliderValue(s, now, control, inches); });
        });
        return group;
    }

    switch (item.control) {
    case Control::layoutMenu: {
        auto *menu = new QComboBox(m_row);
        menu->setObjectName(QStringLiteral("layoutMenu"));
        menu->setMaximumWidth(item.width);
        const QString current = layoutTag(designs, kind);
        // This loop's item shadows the parameter, which is why the width and tag were read before
        // it.
        for (const LayoutMenuItem &item : layoutMenuItems(presetsFor(kind), kind, studio.customLayouts)) {
            if (item.divider)
                menu->insertSeparator(menu->count());
            else
                menu->addItem(item.title, item.tag);
        }
        // No entry is marked when none has the design's tag.
        menu->setCurrentIndex(menu->findData(current));
        // activated fires only on user choice. The kind is captured at build time; a kind change
        // alters the shape and rebuilds the menu.
        connect(menu, &QComboBox::activated, this, [this, menu, kind](int index) {
            const QString tag = menu->itemData(index).toString();
            const DesignStudio now = m_studio();
            m_model.edit([&](BuyState &s) { selectLayoutTag(s, kind, tag, now); });
        });
        return menu;
    }
    case Control::customMenu: {
        auto *button = new QToolButton(m_row);
        button->setObjectName(QStringLiteral("customLayoutMenu"));
        button->setText(QStringLiteral("Custom"));
        button->setIcon(
            symbolicons::symbolIcon(QStringLiteral("square.grid.3x3.topleft.filled"), palette().color(QPalette::ButtonText), 14));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setToolTip(QStringLiteral("Create, edit, duplicate or delete a custom layout"));
        button->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(button);
        // Entries are rebuilt on each opening, so Edit, Duplicate and Delete follow the custom
        // layout current at that moment.
        connect(menu, &QMenu::aboutToShow, this, [this, menu, kind] {
            menu->clear();
            const DesignStudio now = m_studio();
            const CustomLayout *current = DesignGeometry(m_model.state().designs, now).customLayout(kind);
            for (const CustomMenuItem &item : customLayoutMenu(kind, current)) {
                const CustomCommand command = item.command;
                menu->addAction(item.title, this, [this, kind, command] { runCustomCommand(kind, command); });
            }
        });
        button->setMenu(menu);
        return button;
    }
    case Control::cellAspect:
    case Control::shape: {
        auto *box = new QWidget(m_row);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        // The label appears only when the control has a word.
        if (!item.word.isEmpty())
            line->addWidget(new QLabel(item.word, box));
        auto *menu = new QComboBox(box);
        menu->setObjectName(QStringLiteral("aspectMenu"));
        for (const AspectMenuItem &item : aspectMenuItems())
            menu->addItem(item.title, int(item.aspect));
        menu->setCurrentIndex(menu->findData(int(aspectValue(designs))));
        line->addWidget(menu);
        // Here item is the RowControl again, the loop's variable having gone out of scope; the
        // width limits only the menu.
        menu->setMaximumWidth(item.width);
        connect(menu, &QComboBox::activated, this, [this, menu](int index) {
            // The item data is the FrameAspect's integer value, as stored when the menu was
            // filled.
            const auto aspect = FrameAspect(menu->itemData(index).toInt());
            m_model.edit([&](BuyState &s) { setAspectValue(s.designs, aspect); });
        });
        return box;
    }
    case Control::frameMounts: {
        auto *button = new QToolButton(m_row);
        button->setObjectName(QStringLiteral("frameMountsButton"));
        button->setAutoRaise(true);
        button->setIcon(symbolicons::symbolIcon(
            QStringLiteral("slider.horizontal.below.rectangle"), palette().color(QPalette::ButtonText), 16));
        button->setToolTip(QStringLiteral("Set the mount for each frame individually"));
        connect(button, &QToolButton::clicked, this, [this, button] {
            // Toggles the model flag. Closing goes through WA_DeleteOnClose, and the popover's
            // destroyed handler then finds the flag already false.
            const bool open = !m_model.state().showFrameMounts;
            m_model.edit([open](BuyState &s) { s.showFrameMounts = open; });
            if (open)
                showFrameMounts(button);
            else if (m_popover)
                m_popover->close();
        });
        return button;
    }
    default:
        break;
    }
    // An unhandled control still yields an empty widget, so the caller always has something to
    // add.
    return new QWidget(m_row);
}

void BuyDesignControls::showFrameMounts(QWidget *anchor)
{
    // Disconnected first so the old popover's destruction cannot clear the flag that was just set.
    if (m_popover) {
        m_popover->disconnect(this);
        deletewhenidle::deleteWhenIdle(m_popover);
    }
    // A child of this with Qt::Popup, destroyed when closed through WA_DeleteOnClose.
    m_popover = new QFrame(this, Qt::Popup);
    m_popover->setObjectName(QStringLiteral("frameMountsPopover"));
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    m_popover->setFrameShape(QFrame::StyledPanel);
    popupanchor::closeOnlyOnAnchorPress(m_popover, anchor);
    m_popover->setFixedWidth(340);
    auto *stack = new QVBoxLayout(m_popover);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(10);
    stack->addWidget(textstyle::plainLabel(QStringLiteral("Mount per frame"), textstyle::Style::headline, m_popover));

    const DesignStudio studio = m_studio();
    // The number of rows comes from frameMountRows applied to the design's cell count.
    const int rows = frameMountRows(DesignGeometry(m_model.state().designs, studio).cellCount());
    const AppSettings settings = m_store.settings();
    const QColor accent = palette().color(QPalette::Highlight);
    for (int i = 0; i < rows; ++i) {
        auto *row = new QWidget(m_popover);
        row->setObjectName(QStringLiteral("frameMountRow%1").arg(i));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto *number = new QLabel(QString::number(i + 1), row);
        number->setObjectName(QStringLiteral("frameNumber"));
        QFont numberFont = textstyle::font(textstyle::Style::caption);
        numberFont.setBold(true);
        number->setFont(numberFont);
        number->setAlignment(Qt::AlignCenter);
        number->setFixedSize(20, 20);
        // A 20 × 20 label with a 10-pixel radius makes a round badge.
        number->setStyleSheet(QStringLiteral("background:%1;color:white;border-radius:10px;").arg(accent.name()));
        line->addWidget(number);
        // 0 to 4 inches in quarter steps; the caption stays empty and hidden, and the label beside
        // the slider shows the length in the user's unit.
        auto *group = new LengthSliderGroup(
            0, 4, 0.25, 150, [](double) { return QString(); }, row);
        group->caption()->hide();
        line->addWidget(group);
        auto *width = new QLabel(row);
        width->setObjectName(QStringLiteral("frameMountWidth"));
        width->setFont(textstyle::font(textstyle::Style::caption));
        textstyle::setMonospacedDigits(width);
        width->setFixedWidth(52);
        width->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(width);
        auto *reset = new QToolButton(row);
        reset->setObjectName(QStringLiteral("resetFrameMount"));
        reset->setAutoRaise(true);
        reset->setIcon(
            symbolicons::symbolIcon(QStringLiteral("arrow.uturn.backward"), palette().color(QPalette::ButtonText), 14));
        reset->setToolTip(QStringLiteral("Reset to the shared default"));
        line->addWidget(reset);
        stack->addWidget(row);

        // Re-reads the cluster design each time, so slider, width text and reset button follow
        // edits from anywhere.
        const auto show = [this, i, group, width, reset, settings] {
            const ClusterDesign &d = m_model.state().designs.cluster;
            group->setValue(d.cellMountInches(i));
            width->setText(settings.lengthText(d.cellMountInches(i)));
            reset->setEnabled(hasOwnFrameMount(d, i));
        };
        show();
        // The row is the connection's context, so the update stops when the popover and its rows
        // are destroyed.
        connect(&m_model, &BuyModel::changed, row, show);
        connect(group, &LengthSliderGroup::valueChanged, this,
            [this, i](double inches) { m_model.edit([&](BuyState &s) { s.designs.cluster.setCellMountInches(inches, i); }); });
        connect(reset, &QToolButton::clicked, this,
            [this, i] { m_model.edit([&](BuyState &s) { s.designs.cluster.setCellMountInches(std::nullopt, i); }); });
    }
    QPointer<BuyDesignControls> self(this);
    // The flag is cleared only if still set, so closing from the button does not edit the model a
    // second time.
    connect(m_popover, &QObject::destroyed, this, [self] {
        if (self && self->m_model.state().showFrameMounts)
            self->m_model.edit([](BuyState &s) { s.showFrameMounts = false; });
    });
    // Sized first so its height is known for the placement below.
    m_popover->adjustSize();
    // Hangs above the button, its bottom edge towards it.
    m_popover->move(anchor->mapToGlobal(QPoint(anchor->width() / 2 - m_popover->width() / 2, -m_popover->height())));
    m_popover->show();
}

void BuyDesignControls::runCustomCommand(ProductKind kind, CustomCommand command)
{
    const DesignStudio studio = m_studio();
    const CustomLayout *current = DesignGeometry(m_model.state().designs, studio).customLayout(kind);
    switch (command) {
    case CustomCommand::create:
        // Opens the editor on a starter layout; nothing is saved here.
        m_editLayout(layoutpresets::starterLayout(kind));
        return;
    case CustomCommand::edit:
        if (current)
            m_editLayout(*current);
        return;
    case CustomCommand::duplicate: {
        if (!current)
            return;
        // The copy is saved to the store, made the design's layout, then opened for editing.
        const CustomLayout copy = menuDuplicate(*current);
        m_store.saveCustomLayout(copy);
        const DesignStudio now = m_studio();
        m_model.edit([&](BuyState &s) { buyshell::useCustomLayout(s, copy, now); });
        m_editLayout(copy);
        return;
    }
    case CustomCommand::remove: {
        if (!current)
            return;
        // Deleted from the store first, then the design forgets it for this kind.
        m_store.deleteCustomLayout(current->id);
        const DesignStudio now = m_studio();
        m_model.edit([&](BuyState &s) { forgetCustomLayout(s, kind, now); });
        return;
    }
    }
}
