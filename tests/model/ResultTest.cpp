/*
 * Checks Result, which holds either a value or the error text of a Failure. ok() and the bool
 * conversion report which side it holds, and value(), *, -> and valueOr read the value. A
 * default-constructed Result<void> is a success.
 */
#include "model/Result.h"

#include <memory>

#include <gtest/gtest.h>

TEST(Result, VoidSuccessAndFailure)
{
    const Result<void> done;
    EXPECT_TRUE(done.ok());
    EXPECT_TRUE(static_cast<bool>(done));

    // A Failure converts implicitly to a Result, here the void one.
    const Result<void> failed = Failure { QStringLiteral("disk full") };
    EXPECT_FALSE(failed.ok());
    EXPECT_FALSE(static_cast<bool>(failed));
    EXPECT_EQ(failed.error(), QStringLiteral("disk full"));
}

// An empty error text is still a failure, as an empty value is still a value.
TEST(Result, EmptyTextsKeepTheirSide)
{
    const Result<void> failedVoid = Failure {};
    EXPECT_FALSE(failedVoid.ok());
    EXPECT_EQ(failedVoid.error(), QString());

    const Result<QString> failed = Failure {};
    EXPECT_FALSE(failed.ok());

    // A default QString is stored as a value, not as a failure with empty text.
    const Result<QString> empty = QString();
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(*empty, QString());
}

TEST(Result, TextValueIsNotAnError)
{
    const Result<QString> path = QStringLiteral("/tmp/a.png");
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(path.value(), QStringLiteral("/tmp/a.png"));
    EXPECT_EQ(path->size(), 10);
    EXPECT_EQ(path.valueOr(QStringLiteral("none")), QStringLiteral("/tmp/a.png"));

    // The same text wrapped in a Failure lands on the error side, so valueOr returns the fallback
    // instead.
    const Result<QString> failed = Failure { QStringLiteral("/tmp/a.png") };
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), QStringLiteral("/tmp/a.png"));
    EXPECT_EQ(failed.valueOr(QStringLiteral("none")), QStringLiteral("none"));
}

TEST(Result, MoveOnlyValue)
{
    Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(**made, 7);
    // Calling value() on an rvalue Result moves the unique_ptr out, which leaves taken non-null.
    const std::unique_ptr<int> taken = std::move(made).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);

    const Result<std::unique_ptr<int>> failed = Failure { QStringLiteral("no memory") };
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), QStringLiteral("no memory"));
}

// A value that reads as false (descriptor 0, an empty count) is still a success.
TEST(Result, FalsyValueIsASuccess)
{
    const Result<int> descriptor = 0;
    ASSERT_TRUE(descriptor.ok());
    // The bool conversion reports success, not whether the value itself is truthy.
    EXPECT_TRUE(static_cast<bool>(descriptor));
    EXPECT_EQ(*descriptor, 0);
}
