// A popup opened from a button: a press on that button only closes it.
#include "platform/PopupAnchor.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Sends a left press straight to the popup at the point over another widget, as a shown popup
// receives presses outside it; the position goes through global coordinates so it lands where that
// widget is.
void pressAt(QWidget *popup, QWidget *over, QPoint local)
{
    const QPointF global = over->mapToGlobal(QPointF(local));
    QMouseEvent press(
        QEvent::MouseButtonPress, popup->mapFromGlobal(global), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(popup, &press);
}

TEST(PopupAnchor, APressOnTheAnchorClosesThePopupWithoutReachingTheAnchor)
{
    QWidget window;
    window.resize(400, 300);
    auto *column = new QVBoxLayout(&window);
    auto *anchor = new QPushButton(QStringLiteral("Open"), &window);
    auto *elsewhere = new QPushButton(QStringLiteral("Other"), &window);
    column->addWidget(anchor);
    column->addWidget(elsewhere);
    window.show();

    // Each round shows a fresh popup away from both buttons and presses on one of them; either
    // press closes it.
    for (QWidget *target : { static_cast<QWidget *>(anchor), static_cast<QWidget *>(elsewhere) }) {
        QFrame popup(&window, Qt::Popup);
        popup.resize(120, 60);
        popup.move(window.mapToGlobal(QPoint(250, 200)));
        popupanchor::closeOnlyOnAnchorPress(&popup, anchor);
        popup.show();
        pressAt(&popup, target, target->rect().center());
        EXPECT_FALSE(popup.isVisible());
        // Qt passes a press that closes a popup on to the widget beneath unless
        // Qt::WA_NoMouseReplay is set, so only the anchor press is withheld from its button.
        EXPECT_EQ(popup.testAttribute(Qt::WA_NoMouseReplay), target == anchor) << "only a press on the anchor is kept from it";
    }
}

} // namespace
