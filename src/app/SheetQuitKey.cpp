/*
 * Gives each window-modal sheet over the main window its own key carrying the menu's Quit
 * shortcuts. SheetWatcher filters the main window's events. When the window is reported blocked,
 * it takes the active modal widget as the new sheet and, if that sheet belongs to the window and
 * has no key yet, installs one that rejects or closes it. A key found by its object name marks a
 * sheet as covered, so a key installed before opening is kept.
 */
#include "SheetQuitKey.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

namespace {

const QString kKeyName = QStringLiteral("sheetQuitKey");

bool hasQuitKey(const QWidget &sheet)
{
    return sheet.findChild<QAction *>(kKeyName, Qt::FindDirectChildrenOnly) != nullptr;
}

// Qt tells a window that a modal window now blocks it; the sheet that does is
// the active modal widget at that moment.
class SheetWatcher : public QObject
{
public:
    SheetWatcher(QWidget &window, QAction &quit)
        : QObject(&window)
        , m_window(window)
        , m_quit(&quit)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::WindowBlocked)
            coverSheet(QApplication::activeModalWidget());
        return false;
    }

private:
    void coverSheet(QWidget *sheet)
    {
        // A sheet is a window-modal top-level whose parent lies in the watched window; anything
        // else, or a quit action already destroyed, gets no key.
        if (!m_quit || !sheet || !sheet->isWindow() || sheet->windowModality() != Qt::WindowModal)
            return;
        if (!sheet->parentWidget() || sheet->parentWidget()->window() != &m_window || hasQuitKey(*sheet))
            return;
        sheetquitkey::install(*sheet, *m_quit, [sheet = QPointer<QWidget>(sheet)] {
            if (auto *dialog = qobject_cast<QDialog *>(sheet))
                dialog->reject();
            else if (sheet)
                sheet->close();
        });
    }

    QWidget &m_window;
    QPointer<QAction> m_quit;
};

} // namespace

void sheetquitkey::install(QWidget &sheet, QAction &quit, std::function<void()> close)
{
    auto *key = new QAction(&sheet);
    key->setObjectName(kKeyName);
    key->setShortcuts(quit.shortcuts());
    // The connection's context is quit, so the key goes dead if the menu's action is destroyed;
    // the guard covers quit vanishing while close runs.
    QObject::connect(key, &QAction::triggered, &quit, [close = std::move(close), to = QPointer<QAction>(&quit)] {
        if (close)
            close();
        if (to)
            to->trigger();
    });
    sheet.addAction(key);
}

void sheetquitkey::installOnSheetsOf(QWidget &window, QAction &quit)
{
    new SheetWatcher(window, quit);
}
