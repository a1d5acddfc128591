#include "store/LibraryEncoder.h"

#include "model/JsonKit.h"

#include <limits>
#include <thread>

#include <gtest/gtest.h>

namespace {

ImageItem photo(int i)
{
    ImageItem item;
    item.filename = QStringLiteral("IMG_%1.jpg").arg(i);
    item.displayPath = QStringLiteral("/cache/%1_display.jpg").arg(i);
    item.pixelWidth = 2560;
    item.pixelHeight = 1707;
    return item;
}

struct Written
{
    QByteArray text;
    quint64 encodedThere = 0; // records the writing thread encoded
};

// The file's text, put together on a thread of its own as the save writer does.
Written writtenOnAnotherThread(const LibraryEncoder::Snapshot &snapshot)
{
    Written written;
    std::thread writer([&] {
        const quint64 before = LibraryEncoder::recordsEncodedOnThisThread();
        written.text = snapshot.text();
        written.encodedThere = LibraryEncoder::recordsEncodedOnThisThread() - before;
    });
    writer.join();
    return written;
}

} // namespace

TEST(LibraryEncoder, GivesTheSameTextAsAFullEncodeThroughEveryKindOfChange)
{
    FolioData session;
    for (int i = 0; i < 6; ++i)
        session.items.push_back(photo(i));
    session.customerName = QStringLiteral("Ann \"items\":[]");
    session.shuffledOrder = { session.items[2].id, session.items[0].id };
    LibraryEncoder encoder;
    auto check = [&](const char *step) {
        SCOPED_TRACE(step);
        FolioData rest = session;
        rest.items.clear();
        EXPECT_EQ(encoder.encode(session.items, rest), jsonkit::dumpJson(session.toJson()));
    };
    check("first encode");
    check("nothing changed");
    session.items[3].decision = Decision::no;
    session.items[1].isFavorite = true;
    check("two decisions");
    session.items.erase(session.items.begin() + 2);
    check("a photo removed");
    std::swap(session.items[0], session.items[4]);
    check("reordered");
    session.items.push_back(session.items[1]);
    session.items.back().decision = Decision::maybe;
    check("a repeated id with other values");
    session.items.clear();
    check("no photos");
}

TEST(LibraryEncoder, ANumberJsonCannotHoldFailsTheEncode)
{
    FolioData rest;
    rest.priceAdjustment = std::numeric_limits<double>::quiet_NaN();
    LibraryEncoder encoder;
    EXPECT_THROW(encoder.encode({ photo(1) }, rest), JsonWriteError);
}

// A snapshot shares the text of every photo that did not change since the
// last one instead of encoding or copying it again.
TEST(LibraryEncoder, ASnapshotSharesTheTextOfUnchangedPhotos)
{
    FolioData session;
    for (int i = 0; i < 4; ++i)
        session.items.push_back(photo(i));
    LibraryEncoder encoder;
    encoder.snapshot(session.items, {}).text(); // the photos met first, encoded where the file is written
    const LibraryEncoder::Snapshot before = encoder.snapshot(session.items, {});
    session.items[2].decision = Decision::maybe;
    session.items.push_back(photo(9));
    const LibraryEncoder::Snapshot after = encoder.snapshot(session.items, {});

    ASSERT_EQ(after.records.size(), 5);
    for (int i : { 0, 1, 3 }) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(after.records[i].isSharedWith(before.records[i]));
    }
    EXPECT_FALSE(after.records[2].isSharedWith(before.records[2]));
    EXPECT_EQ(after.text(), jsonkit::dumpJson(session.toJson()));
    EXPECT_FALSE(before.text().contains("\"maybe\"")); // as it was when taken
}

// A session just loaded is all photos the encoder has never seen: the thread
// that writes the file encodes them, and the next snapshot takes their texts
// from it, so neither thread encodes them again.
TEST(LibraryEncoder, PhotosMetFirstAreEncodedWhereTheFileIsWrittenAndTheirTextsComeBack)
{
    FolioData session;
    for (int i = 0; i < 5; ++i)
        session.items.push_back(photo(i));
    session.customerName = QStringLiteral("Ann");
    FolioData rest = session;
    rest.items.clear();
    LibraryEncoder encoder;
    const quint64 here = LibraryEncoder::recordsEncodedOnThisThread();

    const LibraryEncoder::Snapshot first = encoder.snapshot(session.items, rest);
    EXPECT_EQ(LibraryEncoder::recordsEncodedOnThisThread() - here, 0u);
    Written written = writtenOnAnotherThread(first);
    EXPECT_EQ(written.text, jsonkit::dumpJson(session.toJson()));
    EXPECT_EQ(written.encodedThere, 5u);

    session.items[3].decision = Decision::no;
    const LibraryEncoder::Snapshot second = encoder.snapshot(session.items, rest);
    EXPECT_EQ(LibraryEncoder::recordsEncodedOnThisThread() - here, 1u); // the changed photo alone
    written = writtenOnAnotherThread(second);
    EXPECT_EQ(written.text, jsonkit::dumpJson(session.toJson()));
    EXPECT_EQ(written.encodedThere, 0u);
}

// A snapshot taken before the last one was written carries its new photos
// again; whichever of the two is written first encodes them, once.
TEST(LibraryEncoder, PhotosNotWrittenYetAreCarriedByTheNextSnapshotAndEncodedOnce)
{
    FolioData session;
    for (int i = 0; i < 4; ++i)
        session.items.push_back(photo(i));
    LibraryEncoder encoder;
    const quint64 here = LibraryEncoder::recordsEncodedOnThisThread();
    const LibraryEncoder::Snapshot older = encoder.snapshot(session.items, {});
    session.items.push_back(photo(7));
    session.items[0].isFavorite = true;
    const LibraryEncoder::Snapshot newer = encoder.snapshot(session.items, {});
    EXPECT_EQ(LibraryEncoder::recordsEncodedOnThisThread() - here, 1u); // the changed photo alone

    const Written newest = writtenOnAnotherThread(newer);
    EXPECT_EQ(newest.text, jsonkit::dumpJson(session.toJson()));
    EXPECT_EQ(newest.encodedThere, 5u); // the four the older one met first, and the new photo
    const Written oldest = writtenOnAnotherThread(older);
    EXPECT_EQ(oldest.encodedThere, 0u);
    FolioData before = session;
    before.items.pop_back();
    before.items[0].isFavorite = false;
    EXPECT_EQ(oldest.text, jsonkit::dumpJson(before.toJson()));
}
