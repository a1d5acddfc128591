#pragma once

// A press and release of the left mouse button over a button, as a person
// makes it; QAbstractButton::click() skips the release handling. Qt's own
// release handling still reads the button after its clicked signal returns,
// so a click whose action deletes the button (or the row holding it) at once
// reads freed memory. That read happens inside Qt, where the sanitizer does
// not look, so the click itself reports a button gone before the release was
// over.
#include <QAbstractButton>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

inline ::testing::AssertionResult realClick(QAbstractButton *button)
{
    if (!button)
        return ::testing::AssertionFailure() << "no button to click";
    QString name = button->objectName();
    for (const QString &other : { button->text(), button->toolTip() }) {
        if (name.isEmpty())
            name = other;
    }
    const QPointer<QAbstractButton> alive(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    if (!alive)
        return ::testing::AssertionFailure()
               << "\"" << name.toStdString() << "\" was deleted inside its own click, while Qt still used it";
    return ::testing::AssertionSuccess();
}
