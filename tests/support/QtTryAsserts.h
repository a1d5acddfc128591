#pragma once

// Qt's QTRY_* macros report a failure to QTest's own result log, which a
// GoogleTest test never reads: a wait that timed out would pass silently.
// Every test is compiled with this header in front, so the macros fail the
// test the way an ASSERT does.
#include <QTest>

#include <gtest/gtest.h>

#undef QTRY_VERIFY_WITH_TIMEOUT
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                                                  \
    ASSERT_TRUE(QTest::qWaitFor([&]() { return bool(expr); }, timeout)) << "waited for: " #expr

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 5000)

#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                                                                       \
    do {                                                                                                                         \
        (void)QTest::qWaitFor([&]() { return (expr) == (expected); }, timeout);                                                  \
        ASSERT_EQ(expr, expected);                                                                                               \
    } while (false)

#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 5000)
