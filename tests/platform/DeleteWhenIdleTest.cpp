// Emptying a layout from inside a click on one of its own buttons.
#include "platform/DeleteWhenIdle.h"

#include "support/RealClick.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The column holds four items in order: the button, a nested row with a label, the label to keep
// and a stretch. Asking to keep 2 leaves the last two, the kept label and the stretch.
TEST(EmptyLayoutWhenIdle, RetiresEveryWidgetAlsoInNestedLayoutsAndKeepsTheLastItems)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    QPointer<QPushButton> rebuild = new QPushButton(QStringLiteral("Rebuild"), &window);
    column->addWidget(rebuild);
    auto *row = new QHBoxLayout;
    QPointer<QLabel> nested = new QLabel(QStringLiteral("in a row"), &window);
    row->addWidget(nested);
    column->addLayout(row);
    QPointer<QLabel> kept = new QLabel(QStringLiteral("kept"), &window);
    column->addWidget(kept);
    column->addStretch(1);
    window.show();

    // The layout is emptied from inside the button's own clicked signal, so the button is still in
    // use and must outlive the call; the QPointers show when each widget is really deleted.
    QObject::connect(rebuild, &QPushButton::clicked, &window, [column] { emptyLayoutWhenIdle(column, 2); });
    realClick(rebuild);

    ASSERT_EQ(column->count(), 2);
    EXPECT_EQ(column->itemAt(0)->widget(), kept.data());
    EXPECT_TRUE(column->itemAt(1)->spacerItem());
    EXPECT_EQ(kept->parentWidget(), &window);
    for (QWidget *gone : { static_cast<QWidget *>(rebuild.data()), static_cast<QWidget *>(nested.data()) }) {
        ASSERT_TRUE(gone) << "deleted only once idle";
        EXPECT_FALSE(gone->parentWidget());
        EXPECT_FALSE(gone->isVisible());
    }
    // QTRY_VERIFY spins the event loop until the held-back deletions have run.
    QTRY_VERIFY(!rebuild && !nested);
    EXPECT_TRUE(kept);
}

} // namespace
