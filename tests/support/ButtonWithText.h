#pragma once

// The push button among a widget's descendants that reads text, as a person
// finds it; null when there is none, which realClick() reports.
#include <QPushButton>
#include <QString>
#include <QWidget>

inline QPushButton *buttonWithText(const QWidget &parent, const QString &text)
{
    const QList<QPushButton *> buttons = parent.findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}
