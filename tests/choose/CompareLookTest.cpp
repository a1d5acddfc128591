#include "ChooseWindowsFixture.h"

#include "choose/CompareSession.h"
#include "choose/CompareView.h"
#include "choose/ReviewerSession.h"
#include "choose/ReviewerView.h"
#include "support/Child.h"

#include <gtest/gtest.h>

// Grabs of the compare grid and the reviewer, saved into KSV_GRAB_DIR when it
// is set; this executable runs on any platform (offscreen by default, or
// under Xvfb with QT_QPA_PLATFORM=xcb).
namespace {

using CompareLookTest = ChooseWindowsFixture;

TEST_F(CompareLookTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("KSV_GRAB_DIR");
    CompareSession compare;
    compare.setIds({ id(0), id(1), id(2), id(3), id(4) });
    compare.setSelectedID(id(1));
    CompareView grid(*store, cache, compare, true);
    grid.resize(1280, 800);
    const QImage gridImage = grid.grab().toImage();
    // The corner is the black background.
    EXPECT_EQ(gridImage.pixelColor(2, 2), QColor(Qt::black));
    if (!folder.isEmpty())
        gridImage.save(folder + QStringLiteral("/compare.png"));

    ReviewerSession session(items, id(2));
    session.toggleMark(id(2));
    ReviewerView reviewer(*store, cache, session, true, [] {});
    reviewer.resize(1280, 800);
    reviewer.show();
    EXPECT_NE(reviewer.findChild<QWidget *>("reviewerTopBar"), nullptr);
    const QImage reviewerImage = reviewer.grab().toImage();
    EXPECT_FALSE(reviewerImage.isNull());
    if (!folder.isEmpty())
        reviewerImage.save(folder + QStringLiteral("/reviewer.png"));
    ReviewerView mirror(*store, cache, session, false, [] {});
    mirror.resize(1280, 800);
    EXPECT_EQ(mirror.findChild<QWidget *>("reviewerTopBar"), nullptr);
    if (!folder.isEmpty())
        mirror.grab().toImage().save(folder + QStringLiteral("/reviewer-mirror.png"));
}

} // namespace
