/*
 * Checks the wording the make step shows the user. The end-of-run summary uses a singular or
 * plural file count and adds optional sections in a fixed order. The other texts are the folder
 * rejection, the bare file count and the failure line.
 */
#include "make/MakeTexts.h"

#include <gtest/gtest.h>

namespace {

// One table row. The counts are copied into a summary. The extras list what else was saved, and
// their two flags mark the order PDF and the Folio as failed saves. The expected field holds the
// whole message.
struct MessageCase
{
    const char *what;
    int copied;
    int failed;
    int missing;
    maketexts::Extras extras;
    const char *expected;
};

TEST(MakeTextsTest, RunMessage)
{
    // The rows fix the section order: the copied line, then also saved, not found, could not be
    // copied, and the failed saves, each after a blank line. The row that has everything shows all
    // five.
    const MessageCase cases[] = {
        { "one file, singular", 1, 0, 0, {}, "Copied 1 file to:\n/o/Jane Order" },
        { "no file, plural", 0, 0, 0, {}, "Copied 0 files to:\n/o/Jane Order" },
        { "both extras", 5, 0, 0, { { QStringLiteral("order PDF"), QStringLiteral("Folio") }, false, false },
            "Copied 5 files to:\n/o/Jane Order\n\nAlso saved: order PDF, Folio" },
        { "two absent", 3, 0, 2, {}, "Copied 3 files to:\n/o/Jane Order\n\n2 file(s) were not found in the source folder." },
        { "everything at once", 2, 4, 1, { { QStringLiteral("Folio") }, true, false },
            "Copied 2 files to:\n/o/Jane Order\n\nAlso saved: Folio\n\n1 file(s) were not found in the source folder."
            "\n\n4 file(s) could not be copied.\n\nThe order PDF could not be saved." },
        { "Folio failed", 1, 0, 0, { { QStringLiteral("order PDF") }, false, true },
            "Copied 1 file to:\n/o/Jane Order\n\nAlso saved: order PDF\n\nThe Folio could not be saved." },
    };
    for (const MessageCase &c : cases) {
        SCOPED_TRACE(c.what);
        makerunner::Summary result;
        result.copied = c.copied;
        result.failed = c.failed;
        // Only the count of missing names shows in the message, never the names.
        for (int i = 0; i < c.missing; ++i)
            result.missing.append(QStringLiteral("m%1.jpg").arg(i));
        result.destination = QStringLiteral("/o/Jane Order");
        // Comparing as std::string lets a failing check print both texts.
        EXPECT_EQ(maketexts::runMessage(result, c.extras).toStdString(), std::string(c.expected));
    }
}

TEST(MakeTextsTest, OtherTexts)
{
    EXPECT_EQ(maketexts::locateRejection(3, 5),
        QStringLiteral("That folder doesn't match this order \u2014 only 3 of 5 of the ordered images were found "
                       "there (checked by filename). Please choose the correct source folder."));
    EXPECT_EQ(maketexts::fileCount(1), QStringLiteral("1 file"));
    EXPECT_EQ(maketexts::fileCount(0), QStringLiteral("0 files"));
    EXPECT_EQ(maketexts::fileCount(1200), QStringLiteral("1200 files"));
    EXPECT_EQ(maketexts::runFailure(QStringLiteral("no room")), QStringLiteral("Couldn't complete: no room"));
}

} // namespace
