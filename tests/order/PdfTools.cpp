/*
 * Runs poppler's pdfinfo and pdftotext as child processes and reads their standard output.
 * pageCount and pageSize each pull one "Key: value" line from pdfinfo through infoLine, while
 * pageText asks pdftotext for a single page. A start failure, a run past 30 seconds or a nonzero
 * exit gives an empty string, so pageCount then returns 0.
 */
#include "PdfTools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString infoLine(const QString &pdf, const QString &key)
{
    const QString info = run(QStringLiteral("pdfinfo"), { pdf });
    // The key is escaped so "Page size" matches literally, and the multiline option anchors ^ and
    // $ at each line; no match yields an empty capture.
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(key) + QStringLiteral(":\\s*(.*)$"),
        QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

} // namespace

namespace pdftools {

bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

int pageCount(const QString &pdf)
{
    return infoLine(pdf, QStringLiteral("Pages")).toInt();
}

QString pageSize(const QString &pdf)
{
    return infoLine(pdf, QStringLiteral("Page size"));
}

QString pageText(const QString &pdf, int page)
{
    // First and last page are both set to page, and "-" sends the text to standard output for run
    // to read.
    return run(QStringLiteral("pdftotext"),
        { QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-") });
}

} // namespace pdftools
