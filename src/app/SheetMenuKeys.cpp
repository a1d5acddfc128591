#include "SheetMenuKeys.h"

#include "platform/SheetWork.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

namespace {

const QString kCloseName = QStringLiteral("sheetMenuKeysClose");

// How a sheet closes for the menu's keys, kept with the sheet.
class SheetClose : public QObject
{
public:
    SheetClose(QWidget &sheet, std::function<void()> close)
        : QObject(&sheet)
        , close(std::move(close))
    {
        setObjectName(kCloseName);
    }

    std::function<void()> close;
};

SheetClose *ownClose(QWidget &sheet)
{
    auto *own = sheet.findChild<SheetClose *>(kCloseName, Qt::FindDirectChildrenOnly);
    return own && own->close ? own : nullptr;
}

void closeSheet(QWidget &sheet)
{
    if (SheetClose *own = ownClose(sheet))
        own->close();
    else if (auto *dialog = qobject_cast<QDialog *>(&sheet))
        dialog->reject();
    else
        sheet.close();
}

// One key per command, shared by the sheets: an application-wide shortcut of
// the sheets it is added to. A window-modal sheet blocks its window and the
// window's other sheets, so the key is matched only while a sheet takes
// input, whichever window has the keyboard, and never with the menu's own,
// which the sheet then blocks: a key runs once. Qt tells a window that a
// modal window now blocks it, the main window or the sheet under a new one;
// the sheet that does is the active modal widget at that moment.
class SheetKeys : public QObject
{
public:
    SheetKeys(QWidget &window, sheetmenukeys::Commands commands)
        : QObject(&window)
        , m_window(window)
        , m_commands(std::move(commands))
    {
        for (QAction *command : std::as_const(m_commands.all)) {
            if (command->shortcuts().isEmpty())
                continue;
            auto *key = new QAction(this);
            key->setShortcuts(command->shortcuts());
            key->setShortcutContext(Qt::ApplicationShortcut);
            connect(key, &QAction::triggered, this, [this, command = QPointer<QAction>(command)] { runOverSheet(command); });
            m_keys.append(key);
        }
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowBlocked)
            coverSheet(QApplication::activeModalWidget());
        return false;
    }

private:
    bool isSheet(const QWidget *widget) const
    {
        return widget && widget->isWindow() && widget->windowModality() == Qt::WindowModal && widget->parentWidget()
            && widget->parentWidget()->window() == &m_window;
    }

    void coverSheet(QWidget *sheet)
    {
        // The cart sheet is kept between openings, with its keys.
        if (!isSheet(sheet) || m_keys.isEmpty() || sheet->actions().contains(m_keys.first()))
            return;
        sheet->addActions(m_keys);
        sheet->installEventFilter(this);
    }

    // Whether any sheet open over the window drops its work or stays up when
    // closed.
    struct Open
    {
        bool dropping = false;
        bool stayingUp = false;
    };
    Open openSheets() const
    {
        Open open;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || !isSheet(widget))
                continue;
            const sheetwork::OnClose onClose = sheetwork::onClose(*widget);
            open.dropping = open.dropping || onClose == sheetwork::OnClose::dropped;
            open.stayingUp = open.stayingUp || onClose == sheetwork::OnClose::staysUp;
        }
        return open;
    }

    // The key is matched only while a sheet of the window takes input, that
    // is the one on top: it closes, and any under it, before the command.
    void runOverSheet(const QPointer<QAction> &command)
    {
        if (!command || !command->isEnabled() || (m_commands.wouldAct && !m_commands.wouldAct(*command)))
            return;
        const Open open = openSheets();
        if (open.stayingUp)
            return;
        // Escape would drop what the sheet is making: a save runs under it.
        if (QWidget *top = QApplication::activeModalWidget();
            m_commands.saving.contains(command.data()) && isSheet(top) && !ownClose(*top)) {
            command->trigger();
            return;
        }
        if (open.dropping && command != m_commands.quit)
            return;
        for (QPointer<QWidget> sheet = QApplication::activeModalWidget(); isSheet(sheet);
             sheet = QApplication::activeModalWidget()) {
            closeSheet(*sheet);
            if (sheet && sheet->isVisible())
                return;
        }
        if (command)
            command->trigger();
    }

    QWidget &m_window;
    sheetmenukeys::Commands m_commands;
    QList<QAction *> m_keys;
};

} // namespace

void sheetmenukeys::setClose(QWidget &sheet, std::function<void()> close)
{
    delete sheet.findChild<SheetClose *>(kCloseName, Qt::FindDirectChildrenOnly);
    new SheetClose(sheet, std::move(close));
}

void sheetmenukeys::installOnSheetsOf(QWidget &window, Commands commands)
{
    new SheetKeys(window, std::move(commands));
}
