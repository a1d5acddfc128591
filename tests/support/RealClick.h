#pragma once

// A press and release of the left mouse button over a button, as a person
// makes it; QAbstractButton::click() skips the release handling. Qt's own
// release handling still reads the button after its clicked signal returns,
// so a click whose action deletes the button (or the row holding it) at once
// reads freed memory. That read happens inside Qt, where the sanitizer does
// not look, so the click itself reports a button gone before the release was
// over.
#include <QAbstractButton>
#include <QCheckBox>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

// Where a person presses the button: a check box or radio button takes only
// presses on its mark and its text, which need not hold its centre.
inline QPoint pressPoint(QAbstractButton *button)
{
    QStyle::SubElement clickRect;
    if (qobject_cast<QCheckBox *>(button))
        clickRect = QStyle::SE_CheckBoxClickRect;
    else if (qobject_cast<QRadioButton *>(button))
        clickRect = QStyle::SE_RadioButtonClickRect;
    else
        return button->rect().center();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    return button->style()->subElementRect(clickRect, &option, button).center();
}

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
    QTest::mouseClick(button, Qt::LeftButton, {}, pressPoint(button));
    if (!alive)
        return ::testing::AssertionFailure()
            << "\"" << name.toStdString() << "\" was deleted inside its own click, while Qt still used it";
    return ::testing::AssertionSuccess();
}
