#include "KeyWindow.h"

#include "WindowLevel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

QWidget *keywindow::current()
{
    return QApplication::activeWindow();
}

int keywindow::level(const QWidget &window)
{
    return windowlevel::of(window);
}

bool keywindow::isEditingText(const QWidget &window)
{
    const QWidget *focus = window.focusWidget();
    if (!focus || focus->window() != &window)
        return false;
    // A spin box or combo box edits through a line edit of its own; the
    // read-only text views do not take typing.
    for (const QWidget *w = focus; w && w != &window; w = w->parentWidget()) {
        if (auto *line = qobject_cast<const QLineEdit *>(w))
            return !line->isReadOnly();
        if (auto *text = qobject_cast<const QTextEdit *>(w))
            return !text->isReadOnly();
        if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
            return !plain->isReadOnly();
        if (qobject_cast<const QAbstractSpinBox *>(w))
            return true;
        if (auto *combo = qobject_cast<const QComboBox *>(w))
            return combo->isEditable();
    }
    return false;
}
