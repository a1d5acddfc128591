// Order PDF with long notes.
//
//   bench_order_notes [--kilobytes K] [--rounds R]
//
// Lays out and writes the order PDF of a six-line cart whose notes are K KB
// (default 1024) of one paragraph without a blank or line break, R times
// (default 3), into a temporary folder. Prints, per round, the seconds for
// the pages (measuring and cutting the notes) and for the whole PDF file.
// Run with QT_QPA_PLATFORM=offscreen.
#include "model/CartItem.h"
#include "order/OrderPDF.h"
#include "store/OrderTotals.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    int kilobytes = 1024;
    int rounds = 3;
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--kilobytes"))
            kilobytes = arguments[i + 1].toInt();
        else if (arguments[i] == QLatin1String("--rounds"))
            rounds = arguments[i + 1].toInt();
    }

    OrderDocument document;
    for (int i = 1; i <= 6; ++i) {
        CartItem line;
        line.title = QStringLiteral("Print %1").arg(i);
        line.price = 10.0 * i;
        document.lines.push_back(line);
    }
    document.totals.items = 210;
    document.totals.net = 175;
    document.totals.vat = 35;
    document.totals.gross = 210;
    QString notes;
    notes.reserve(qsizetype(kilobytes) * 1024);
    for (qsizetype i = 0; i < qsizetype(kilobytes) * 1024; ++i)
        notes += QChar(u'a' + char16_t(i % 26));
    document.notes = notes;

    QTemporaryDir dir;
    const QDateTime now(QDate(2026, 3, 7), QTime(10, 30));
    std::printf("notes: %d KB in one paragraph without a blank\n", kilobytes);
    for (int round = 1; round <= rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const std::vector<InvoicePage> pages = orderpdf::orderPages(document, now);
        const double paging = double(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        const bool written = orderpdf::writeOrderPDF(pages, dir.filePath(QStringLiteral("order.pdf")));
        const double writing = double(timer.nsecsElapsed()) / 1e9;
        std::printf("round %d: pages %.3f s, PDF file %.3f s, %zu pages%s\n", round, paging, writing, pages.size(),
            written ? "" : " (not written)");
    }
    return 0;
}
