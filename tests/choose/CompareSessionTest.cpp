/*
 * Tests how CompareSession keeps its ordered id list: toggle, add with its idsChanged signal, and
 * remove with its effect on the picked photo.
 */
#include "choose/CompareSession.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
}

TEST(CompareSession, ToggleRemovesKeepingOrderOrAppends)
{
    CompareSession s;
    s.setIds({ a, b, c });
    s.toggle(b);
    EXPECT_EQ(s.ids(), (QList<QUuid> { a, c }));
    s.toggle(b);
    EXPECT_EQ(s.ids(), (QList<QUuid> { a, c, b }));
}

TEST(CompareSession, AddNeverRepeatsAndSaysNothingWhenUnchanged)
{
    CompareSession s;
    s.add(a);
    // The spy starts after the first add, so only later changes are counted.
    QSignalSpy spy(&s, &CompareSession::idsChanged);
    s.add(a);
    EXPECT_EQ(s.ids(), (QList<QUuid> { a }));
    EXPECT_EQ(spy.count(), 0);
    s.add(b);
    EXPECT_EQ(s.ids(), (QList<QUuid> { a, b }));
    EXPECT_EQ(spy.count(), 1);
}

TEST(CompareSession, RemoveForgetsThePickedPhotoOnlyWhenItIsThatOne)
{
    CompareSession s;
    // setIds keeps the duplicate a, and remove drops every copy of it.
    s.setIds({ a, b, a, c });
    s.setSelectedID(b);
    s.remove(a);
    EXPECT_EQ(s.ids(), (QList<QUuid> { b, c }));
    EXPECT_EQ(s.selectedID(), b);
    s.remove(b);
    EXPECT_EQ(s.ids(), (QList<QUuid> { c }));
    EXPECT_EQ(s.selectedID(), std::nullopt);
}
