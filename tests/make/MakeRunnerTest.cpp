/*
 * Runs the make step end to end against real folders inside a temporary directory. Originals are
 * written into a source folder, and makerunner::run copies them into a nested order folder. Each
 * test checks the returned summary (copied, failed, missing, destination), the files left behind,
 * and the log. Several tests first place links, folders, a FIFO, a size limit or old temporaries
 * in the way, then check what stays untouched and that no partial file remains.
 */
#include "make/MakeRunner.h"

#include "MakeFixtures.h"

#include "make/FileCopy.h"
#include "make/SubfolderKeys.h"
#include "platform/AtomicFile.h"
#include "store/RegularFile.h"
#include "support/FileSizeLimit.h"
#include "support/FileTimes.h"
#include "support/LogCapture.h"
#include "support/TestFifo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>

#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace maketest;

namespace {

// Each test gets its own temporary directory, so every path starts fresh and is removed
// afterwards.
class MakeRunnerTest : public ::testing::Test
{
protected:
    QString source() const { return m_dir.filePath(QStringLiteral("source")); }
    // The order folder sits two levels down, so a test can block its parent or look one level
    // above it.
    QString destination() const { return m_dir.filePath(QStringLiteral("orders/Jane Order")); }
    QString outside() const { return m_dir.filePath(QStringLiteral("outside")); }

    // A file in the source folder whose bytes are its name.
    void addOriginal(const QString &name) { writeFile(source() + u'/' + name, name.toUtf8()); }

    // Calls makerunner::run with the fixture's folders and keeps the error text in m_error, empty
    // on success, for assertion messages.
    Result<makerunner::Summary> run(const std::vector<ImageItem> &items, const QSet<QUuid> &ordered,
        const makerunner::Options &options, const std::vector<TagDef> &tags = {})
    {
        Result<makerunner::Summary> result = makerunner::run(items, ordered, tags, source(), destination(), options);
        m_error = result ? QString() : result.error();
        return result;
    }

    QTemporaryDir m_dir;
    QString m_error;
};

TEST_F(MakeRunnerTest, OptionsMakeTheTree)
{
    const TagDef slash = tag(QStringLiteral("Wedding/Party"));
    const TagDef questions = tag(QStringLiteral("???"));
    const TagDef spaced = tag(QStringLiteral(" Spaced "));
    const TagDef unchosen = tag(QStringLiteral("Unchosen"));
    const TagDef dots = tag(QStringLiteral(".."));
    const std::vector<ImageItem> items = {
        image(QStringLiteral("a.jpg"), Decision::yes, true, { slash.id }),
        image(QStringLiteral("b.jpg"), Decision::no),
        image(QStringLiteral("c.jpg"), Decision::maybe, false, { questions.id, unchosen.id, dots.id }),
        image(QStringLiteral("d.jpg"), Decision::undecided, true, { spaced.id }),
    };
    for (const ImageItem &item : items)
        addOriginal(item.filename);
    makerunner::Options options;
    options.subfolders = { subfolderkeys::yes, subfolderkeys::no, subfolderkeys::maybe, subfolderkeys::favourite,
        subfolderkeys::tagKey(slash.id), subfolderkeys::tagKey(questions.id), subfolderkeys::tagKey(spaced.id),
        subfolderkeys::tagKey(dots.id), subfolderkeys::tagKey(QUuid::createUuid()), QStringLiteral("undecided") };

    const auto result
        = run(items, { items[0].id, items[3].id, QUuid::createUuid() }, options, { slash, questions, spaced, unchosen, dots });
    ASSERT_TRUE(result) << m_error.toStdString();
    EXPECT_EQ(result->destination, destination());
    EXPECT_TRUE(result->missing.isEmpty());
    EXPECT_EQ(result->failed, 0);
    const QStringList expected = {
        QStringLiteral("Favourites/a.jpg"),
        QStringLiteral("Favourites/d.jpg"),
        QStringLiteral("Maybe/c.jpg"),
        QStringLiteral("No/b.jpg"),
        QStringLiteral("Spaced/d.jpg"),
        QStringLiteral("Untitled/c.jpg"),
        QStringLiteral("Wedding Party/a.jpg"),
        QStringLiteral("Yes/a.jpg"),
        QStringLiteral("a.jpg"),
        QStringLiteral("d.jpg"),
    };
    EXPECT_EQ(filesUnder(destination()), expected);
    EXPECT_EQ(result->copied, expected.size() + 1); // dots-only tag shares "Untitled": c.jpg copied twice there
    EXPECT_EQ(readFile(destination() + QStringLiteral("/Wedding Party/a.jpg")), QByteArray("a.jpg"));
    // Given the same inputs, plannedCopies is expected to match the count run reports, 11 here.
    EXPECT_EQ(
        makerunner::plannedCopies(items, { items[0].id, items[3].id }, { slash, questions, spaced, unchosen, dots }, options),
        result->copied);
}

// With copy ordered off and no subfolders, the order folder is still made but stays empty.
TEST_F(MakeRunnerTest, NothingChosenMakesOnlyTheFolder)
{
    addOriginal(QStringLiteral("a.jpg"));
    const std::vector<ImageItem> items = { image(QStringLiteral("a.jpg")) };
    makerunner::Options options;
    options.copyOrdered = false;
    const auto result = run(items, { items[0].id }, options);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 0);
    EXPECT_TRUE(result->missing.isEmpty());
    EXPECT_TRUE(QFileInfo(destination()).isDir());
    EXPECT_TRUE(filesUnder(destination()).isEmpty());
}

TEST_F(MakeRunnerTest, MissingNamesOnceSortedAndNoEmptySubfolder)
{
    addOriginal(QStringLiteral("here.jpg"));
    const std::vector<ImageItem> items = {
        image(QStringLiteral("b2.jpg")),
        image(QStringLiteral("b10.jpg")),
        image(QStringLiteral("B3.jpg"), Decision::no),
        image(QStringLiteral("here.jpg"), Decision::maybe),
        image(QStringLiteral("..")),
    };
    makerunner::Options options;
    options.subfolders = { subfolderkeys::yes, subfolderkeys::no };
    const auto result = run(items, { items[0].id, items[1].id, items[4].id }, options);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 0);
    EXPECT_EQ(result->missing,
        (QStringList { QStringLiteral(".."), QStringLiteral("B3.jpg"), QStringLiteral("b10.jpg"), QStringLiteral("b2.jpg") }));
    EXPECT_FALSE(QFileInfo::exists(destination() + QStringLiteral("/Yes")));
    EXPECT_FALSE(QFileInfo::exists(destination() + QStringLiteral("/No")));
}

// Making into an existing order folder overwrites a file at a target name and leaves unrelated
// files alone.
TEST_F(MakeRunnerTest, MergesIntoAnExistingFolder)
{
    addOriginal(QStringLiteral("a.jpg"));
    writeFile(destination() + QStringLiteral("/keep.txt"), "mine");
    writeFile(destination() + QStringLiteral("/a.jpg"), "earlier run");
    const std::vector<ImageItem> items = { image(QStringLiteral("a.jpg")) };
    const auto result = run(items, { items[0].id }, {});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 1);
    EXPECT_EQ(readFile(destination() + QStringLiteral("/a.jpg")), QByteArray("a.jpg"));
    EXPECT_EQ(readFile(destination() + QStringLiteral("/keep.txt")), QByteArray("mine"));
}

// A folder at a target's name is neither replaced nor entered. That copy counts as failed and logs
// one line, and the next image still copies.
TEST_F(MakeRunnerTest, AFolderInTheWayIsKeptAndCountedAsFailed)
{
    addOriginal(QStringLiteral("a.jpg"));
    addOriginal(QStringLiteral("b.jpg"));
    writeFile(destination() + QStringLiteral("/a.jpg/inside.txt"), "kept");
    const std::vector<ImageItem> items = { image(QStringLiteral("a.jpg")), image(QStringLiteral("b.jpg")) };
    LogCapture log;
    const auto result = run(items, { items[0].id, items[1].id }, {});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 1);
    EXPECT_EQ(result->failed, 1);
    EXPECT_TRUE(result->missing.isEmpty());
    EXPECT_EQ(readFile(destination() + QStringLiteral("/a.jpg/inside.txt")), QByteArray("kept"));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("Kestova: Make copy failed for a.jpg: ")))
        << log.lines().first().toStdString();
}

// Expected: the link at a.jpg becomes a regular file with the new bytes while its target keeps its
// own. The copy into the linked Yes folder fails rather than landing outside.
TEST_F(MakeRunnerTest, LinksInTheOrderFolderLeadNowhere)
{
    addOriginal(QStringLiteral("a.jpg"));
    writeFile(outside() + QStringLiteral("/victim.jpg"), "untouched");
    QDir().mkpath(destination());
    // A link at a file's target is replaced, not written through; a linked
    // subfolder is not entered.
    ASSERT_TRUE(QFile::link(outside() + QStringLiteral("/victim.jpg"), destination() + QStringLiteral("/a.jpg")));
    ASSERT_TRUE(QFile::link(outside(), destination() + QStringLiteral("/Yes")));
    const std::vector<ImageItem> items = { image(QStringLiteral("a.jpg")) };
    makerunner::Options options;
    options.subfolders = { subfolderkeys::yes };
    const auto result = run(items, { items[0].id }, options);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 1);
    EXPECT_EQ(result->failed, 1);
    EXPECT_FALSE(QFileInfo(destination() + QStringLiteral("/a.jpg")).isSymLink());
    EXPECT_EQ(readFile(destination() + QStringLiteral("/a.jpg")), QByteArray("a.jpg"));
    EXPECT_EQ(filesUnder(outside()), QStringList { QStringLiteral("victim.jpg") });
    EXPECT_EQ(readFile(outside() + QStringLiteral("/victim.jpg")), QByteArray("untouched"));
}

// "../../evil.jpg" is cut to evil.jpg both when reading the source and when naming the copy. The
// copy holds the source bytes, and the same-named file two levels up is neither read nor written.
TEST_F(MakeRunnerTest, AHostileFilenameStaysInsideTheOrderFolder)
{
    addOriginal(QStringLiteral("evil.jpg"));
    writeFile(m_dir.filePath(QStringLiteral("evil.jpg")), "not the original");
    const std::vector<ImageItem> items = { image(QStringLiteral("../../evil.jpg")) };
    const auto result = run(items, { items[0].id }, {});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 1);
    EXPECT_EQ(filesUnder(destination()), QStringList { QStringLiteral("evil.jpg") });
    EXPECT_EQ(readFile(destination() + QStringLiteral("/evil.jpg")), QByteArray("evil.jpg"));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("orders/evil.jpg"))));
    EXPECT_EQ(readFile(m_dir.filePath(QStringLiteral("evil.jpg"))), QByteArray("not the original"));
}

// SIGXFSZ is ignored so writing past the limit fails with an error instead of killing the test
// process. A 4096-byte limit stops the 64 KB copy but lets the few bytes of a.jpg through.
TEST_F(MakeRunnerTest, ACopyThatRunsOutOfRoomFailsAndLeavesNoPart)
{
    // The file-size limit stands in for a full disk (it binds the superuser too).
    writeFile(source() + QStringLiteral("/big.jpg"), QByteArray(64 * 1024, 'x'));
    addOriginal(QStringLiteral("a.jpg"));
    const std::vector<ImageItem> items = { image(QStringLiteral("big.jpg")), image(QStringLiteral("a.jpg")) };
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit previous = {};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    // The previous limit is restored on the next line, before any ASSERT could leave the test
    // early with the limit still set.
    const auto result = run(items, { items[0].id, items[1].id }, {});
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 1);
    EXPECT_EQ(result->failed, 1);
    // Only a.jpg is present, so the failed copy left no partial file.
    EXPECT_EQ(filesUnder(destination()), QStringList { QStringLiteral("a.jpg") });
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("Kestova: Make copy failed for big.jpg: ")));
}

// An earlier copy at the target keeps its bytes through a failed overwrite, and nothing is left
// beside it.
TEST_F(MakeRunnerTest, ACopyCutHalfWayKeepsTheEarlierCopy)
{
    writeFile(source() + QStringLiteral("/big.jpg"), QByteArray(64 * 1024, 'x'));
    writeFile(destination() + QStringLiteral("/big.jpg"), "earlier run");
    const std::vector<ImageItem> items = { image(QStringLiteral("big.jpg")) };
    // result is assigned inside the block so FileSizeLimit lifts the limit when the block ends,
    // before the asserts.
    Result<makerunner::Summary> result = Failure {};
    {
        // The disk fills after the first 4 KB of the copy.
        const FileSizeLimit full(4096);
        // If the limit cannot be set, the test stops here rather than passing without a full disk.
        ASSERT_TRUE(full.isActive());
        result = run(items, { items[0].id }, {});
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 0);
    EXPECT_EQ(result->failed, 1);
    EXPECT_EQ(readFile(destination() + QStringLiteral("/big.jpg")), QByteArray("earlier run"));
    EXPECT_EQ(filesUnder(destination()), QStringList { QStringLiteral("big.jpg") });
}

// The temporary files of ours that a killed run left in the order folder and
// its subfolders go, once nothing has touched them for an hour; a fresh one
// (another computer making into a shared order folder) and other names stay.
TEST_F(MakeRunnerTest, TheNextRunRemovesTheTemporaryCopiesOfAKilledRun)
{
    // Leftovers have one of our prefixes, including the folio kind's, a 16-hex-digit stem and
    // ".part". Kept names are a prefixed name of another shape and a foreign .part file. Fresh
    // ones keep the current time.
    const QString prefix = AtomicFile::temporaryPrefix(makerunner::temporaryKind);
    const QStringList leftovers { prefix + QStringLiteral("0123456789abcdef.part"),
        QStringLiteral("Yes/") + prefix + QStringLiteral("fedcba9876543210.part"),
        AtomicFile::temporaryPrefix(QStringLiteral("folio")) + QStringLiteral("0123456789abcdef.part") };
    const QStringList kept { prefix + QStringLiteral("notes.part"), QStringLiteral("Yes/holiday.part") };
    const QStringList fresh { prefix + QStringLiteral("1111111111111111.part"),
        QStringLiteral("Yes/") + prefix + QStringLiteral("2222222222222222.part") };
    // Two hours back is past the one-hour age the cleanup waits for.
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-2 * 3600);
    for (const QString &name : leftovers + kept + fresh) {
        writeFile(destination() + u'/' + name, "x");
        if (!fresh.contains(name)) {
            ASSERT_TRUE(setLastModified(destination() + u'/' + name, longAgo));
        }
    }
    // A run with no items still sweeps the order folder and its subfolders.
    const auto result = run({}, {}, {});
    ASSERT_TRUE(result);
    QStringList expected = kept + fresh;
    expected.sort();
    EXPECT_EQ(filesUnder(destination()), expected);
}

// A FIFO in the source folder under an ordered name is refused at once (a
// blocking open would hold the run for good), the earlier copy at its name
// stays and no temporary file is left; the other originals are copied.
TEST_F(MakeRunnerTest, AFifoAtTheSourceIsRefusedWithoutBlocking)
{
    addOriginal(QStringLiteral("a.jpg"));
    writeFile(destination() + QStringLiteral("/pipe.jpg"), "earlier run");
    TestFifo fifo(source() + QStringLiteral("/pipe.jpg"));
    ASSERT_TRUE(fifo.made());

    // Called directly first to pin the refusal text, which the run's log line is then expected to
    // carry.
    const Result<void> copied = filecopy::copyRegularFile(
        source() + QStringLiteral("/pipe.jpg"), destination() + QStringLiteral("/pipe.jpg"), makerunner::temporaryKind);
    ASSERT_FALSE(copied);
    EXPECT_EQ(copied.error(), regularfile::notRegularFileText());

    const std::vector<ImageItem> items = { image(QStringLiteral("pipe.jpg")), image(QStringLiteral("a.jpg")) };
    LogCapture log;
    const auto result = run(items, { items[0].id, items[1].id }, {});
    ASSERT_TRUE(result);
    // The fixture's watchdog not firing shows the run did not block on the FIFO.
    EXPECT_FALSE(fifo.watchdogFired());
    EXPECT_EQ(result->copied, 1);
    EXPECT_EQ(result->failed, 1);
    EXPECT_EQ(readFile(destination() + QStringLiteral("/pipe.jpg")), QByteArray("earlier run"));
    EXPECT_EQ(filesUnder(destination()), (QStringList { QStringLiteral("a.jpg"), QStringLiteral("pipe.jpg") }));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().contains(regularfile::notRegularFileText())) << log.lines().first().toStdString();
}

// A folder at an ordered source name counts as failed, not missing, and nothing is copied.
TEST_F(MakeRunnerTest, AFolderAtTheSourceIsNoOriginal)
{
    QDir().mkpath(source() + QStringLiteral("/a.jpg"));
    const std::vector<ImageItem> items = { image(QStringLiteral("a.jpg")) };
    const auto result = run(items, { items[0].id }, {});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 0);
    EXPECT_EQ(result->failed, 1);
    EXPECT_TRUE(filesUnder(destination()).isEmpty());
}

// A plain file at "orders" stops the order folder from being made, so the whole run fails and its
// error names the destination.
TEST_F(MakeRunnerTest, AnOrderFolderThatCannotBeMadeCopiesNothing)
{
    addOriginal(QStringLiteral("a.jpg"));
    writeFile(m_dir.filePath(QStringLiteral("orders")), "a file where the folder should be");
    const std::vector<ImageItem> items = { image(QStringLiteral("a.jpg")) };
    EXPECT_FALSE(run(items, { items[0].id }, {}));
    EXPECT_TRUE(m_error.contains(destination())) << m_error.toStdString();
}

// Progress comes once per planned copy. a.jpg at the root, gone.jpg at the root and a.jpg in
// Favourites give a total of 3, and missing gone.jpg still advances the count.
TEST_F(MakeRunnerTest, ReportsProgressPerCopy)
{
    addOriginal(QStringLiteral("a.jpg"));
    const std::vector<ImageItem> items
        = { image(QStringLiteral("a.jpg"), Decision::yes, true), image(QStringLiteral("gone.jpg")) };
    makerunner::Options options;
    options.subfolders = { subfolderkeys::favourite };
    std::vector<std::pair<int, int>> calls;
    const auto result = makerunner::run(items, { items[0].id, items[1].id }, {}, source(), destination(), options,
        [&calls](int done, int total) { calls.emplace_back(done, total); });
    ASSERT_TRUE(result);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>> { { 1, 3 }, { 2, 3 }, { 3, 3 } }));
}

// sourceName keeps the last path component and gives nothing for ".", ".." or an empty name.
TEST(MakeRunnerNames, SourceName)
{
    EXPECT_EQ(makerunner::sourceName(QStringLiteral("a.jpg")), QStringLiteral("a.jpg"));
    EXPECT_EQ(makerunner::sourceName(QStringLiteral("/Volumes/Card/DCIM/a.jpg")), QStringLiteral("a.jpg"));
    EXPECT_EQ(makerunner::sourceName(QStringLiteral("x/..")), std::nullopt);
    EXPECT_EQ(makerunner::sourceName(QStringLiteral(".")), std::nullopt);
    EXPECT_EQ(makerunner::sourceName(QString()), std::nullopt);
}

} // namespace
