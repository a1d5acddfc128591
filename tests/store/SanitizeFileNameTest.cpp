/*
 * Table test of sanitizefilename::sanitizeFileName. Slashes, backslashes, characters such as
 * colon, star, question mark, quotes, angle brackets and bar, control characters and NUL each
 * become one space. Whitespace at the ends is trimmed, while inner runs of spaces and non-ASCII
 * text stay. A result that is empty or made only of dots becomes "Untitled".
 */
#include "model/SanitizeFileName.h"

#include <gtest/gtest.h>

TEST(SanitizeFileName, Table)
{
    // Trimming comes before the dots check: " ../ " turns into "..", which then gives "Untitled",
    // and "/Ann/" becomes " Ann " and then "Ann". A leading dot followed by other text, as in
    // ".hidden", is kept.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("Ann"), QStringLiteral("Ann") },
        { QStringLiteral("Ann/Bo"), QStringLiteral("Ann Bo") },
        { QStringLiteral("a\\b:c*d?e\"f<g>h|i"), QStringLiteral("a b c d e f g h i") },
        { QStringLiteral("  \t Ann \n"), QStringLiteral("Ann") },
        { QStringLiteral("/Ann/"), QStringLiteral("Ann") },
        { QStringLiteral("Ann  Bo"), QStringLiteral("Ann  Bo") },
        { QStringLiteral("Zoë – Café"), QStringLiteral("Zoë – Café") },
        { QStringLiteral("a.b"), QStringLiteral("a.b") },
        { QString(), QStringLiteral("Untitled") },
        { QStringLiteral(" \t\n "), QStringLiteral("Untitled") },
        { QStringLiteral("/:*|"), QStringLiteral("Untitled") },
        { QStringLiteral("."), QStringLiteral("Untitled") },
        { QStringLiteral(".."), QStringLiteral("Untitled") },
        { QStringLiteral(" ../ "), QStringLiteral("Untitled") },
        { QStringLiteral("..."), QStringLiteral("Untitled") },
        { QStringLiteral(".hidden"), QStringLiteral(".hidden") },
        { QStringLiteral("Ann") + QChar(0) + QStringLiteral("Bo"), QStringLiteral("Ann Bo") },
        { QStringLiteral("a\x01"
                         "b\x1f"
                         "c\x7f"),
            QStringLiteral("a b c") },
        { QString(QChar(0)), QStringLiteral("Untitled") },
    };
    for (const auto &[in, out] : cases) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(sanitizefilename::sanitizeFileName(in), out);
    }
}
