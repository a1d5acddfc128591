/*
 * Checks how a folder name is built from a template holding {customer}, {label}, {date} or
 * {date:pattern} tags at a fixed moment. Each row gives a template, a customer and a label, and
 * the name expected. Slashes inside a formatted date become hyphens, while colons there and
 * slashes in a customer name become spaces. Names made only of dots or such characters, and an
 * empty template, give Untitled. A second test shows dates formatted in the moment's own time
 * zone.
 */
#include "make/FolderName.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// One row: a label for SCOPED_TRACE, the three inputs and the name expected.
struct NameCase
{
    const char *what;
    QString folderTemplate;
    QString customer;
    QString label;
    QString expected;
};

// 3 March 2025, five past two in the afternoon, local time.
QDateTime moment()
{
    return QDateTime(QDate(2025, 3, 3), QTime(14, 5, 9));
}

TEST(FolderNameTest, ExpandsTheTemplate)
{
    const QString builtIn = QStringLiteral("{customer} {label}");
    // The built-in template fills an empty label with Order, and with no customer the leading
    // blank is trimmed. A customer holding {label} is filled in after insertion while one holding
    // {date} is not, so dates are expanded before the customer and the label after it. Tags must
    // match exactly: {Date} and {date } stay as typed. Patterns are trimmed, and blank or empty
    // patterns fall back to yyyy-MM-dd.
    const NameCase cases[] = {
        { "built-in template", builtIn, QStringLiteral("Jane Smith"), QStringLiteral(""), QStringLiteral("Jane Smith Order") },
        { "empty customer leaves the label", builtIn, QString(), QStringLiteral("Order"), QStringLiteral("Order") },
        { "empty template", QString(), QStringLiteral("Jane"), QStringLiteral("Order"), QStringLiteral("Untitled") },
        { "plain date", QStringLiteral("{date}"), {}, {}, QStringLiteral("2025-03-03") },
        { "slashes become hyphens", QStringLiteral("{date:dd/MM/yyyy}"), {}, {}, QStringLiteral("03-03-2025") },
        { "English month abbreviation", QStringLiteral("{date:d MMM yyyy}"), {}, {}, QStringLiteral("3 Mar 2025") },
        { "full month and weekday", QStringLiteral("{date:EEEE d MMMM}"), {}, {}, QStringLiteral("Monday 3 March") },
        { "empty pattern", QStringLiteral("{date:}"), {}, {}, QStringLiteral("2025-03-03") },
        { "blank pattern", QStringLiteral("{date: \t }"), {}, {}, QStringLiteral("2025-03-03") },
        { "pattern trimmed", QStringLiteral("{date: yyyy }"), {}, {}, QStringLiteral("2025") },
        { "time colon sanitised", QStringLiteral("{date:HH:mm}"), {}, {}, QStringLiteral("14 05") },
        { "two date tags", QStringLiteral("{date} {date:yyyy}"), {}, {}, QStringLiteral("2025-03-03 2025") },
        { "LDML quoting", QStringLiteral("{date:'Week' w}"), {}, {}, QStringLiteral("Week 10") },
        { "look-alike tags untouched", QStringLiteral("{Date} {date } {client}"), {}, {},
            QStringLiteral("{Date} {date } {client}") },
        { "slash in a customer name", builtIn, QStringLiteral("Smith/Jones"), QStringLiteral("X"),
            QStringLiteral("Smith Jones X") },
        { "two slashes, two blanks", QStringLiteral("{customer}"), QStringLiteral("Smith//Jones"), {},
            QStringLiteral("Smith  Jones") },
        { "blank label trimmed at the end", builtIn, QStringLiteral("Ann"), QStringLiteral(" "), QStringLiteral("Ann") },
        { "customer name holding the label tag", QStringLiteral("{customer}"), QStringLiteral("{label}"),
            QStringLiteral("Proofs"), QStringLiteral("Proofs") },
        { "date tag in a customer name stays", QStringLiteral("{customer}"), QStringLiteral("{date}"), {},
            QStringLiteral("{date}") },
        { "customer name kept untrimmed inside", QStringLiteral("[{customer}]"), QStringLiteral(" Ann "), {},
            QStringLiteral("[ Ann ]") },
        { "dots-only customer", QStringLiteral("{customer}"), QStringLiteral(".."), {}, QStringLiteral("Untitled") },
        { "dots-only label", QStringLiteral("{label}"), {}, QStringLiteral("..."), QStringLiteral("Untitled") },
        { "dot and forbidden characters", QStringLiteral("{customer}"), QStringLiteral(". /"), {}, QStringLiteral("Untitled") },
        { "forbidden characters only", QStringLiteral("{customer}"), QStringLiteral("?*|"), {}, QStringLiteral("Untitled") },
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            foldername::folderName(c.folderTemplate, c.customer, c.label, moment()).toStdString(), c.expected.toStdString());
    }
}

TEST(FolderNameTest, FormatsInTheMomentsTimeZone)
{
    // 23:30 UTC on 3 March is 08:30 on 4 March in Tokyo, so the date comes from the value's own
    // zone, not the machine's.
    const QDateTime utc(QDate(2025, 3, 3), QTime(23, 30), QTimeZone::utc());
    EXPECT_EQ(foldername::formatLdmlDate(QStringLiteral("yyyy-MM-dd HH:mm"), utc), QStringLiteral("2025-03-03 23:30"));
    const QDateTime tokyo = utc.toTimeZone(QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(foldername::formatLdmlDate(QStringLiteral("yyyy-MM-dd HH:mm"), tokyo), QStringLiteral("2025-03-04 08:30"));
}

} // namespace
