#pragma once

#include "model/AppSettings.h"
#include "model/CartItem.h"
#include "store/OrderTotals.h"

#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

// One A4 page of the order PDF, 595 × 842 points: the studio's header (first
// page) or a "continued" line, the table of its cart lines and, on the last
// page, the notes, the totals and the footer text, closed by the page footer.
// It lays out what it is given and never paginates. Always dark text on white.
struct InvoicePage
{
    static constexpr QSizeF pageSize { 595, 842 };
    static constexpr double margin = 36;

    // The widths in points of the table's "Unit" and "Total" columns; the
    // description takes what they leave.
    struct AmountColumns
    {
        double unit = 70;
        double total = 74;

        bool operator==(const AmountColumns &) const = default;
    };

    std::vector<CartItem> rows;
    bool isFirst = true;
    bool showTotals = true;
    int pageIndex = 1;
    int pageCount = 1;
    AppSettings settings;
    OrderTotals totals;
    QString notes;
    QString dateText;
    QString orderNumber;
    QString customerName;
    // Where the logo named by the settings is read from.
    QString brandingFolder;
    // The same for every page of an order (see amountColumnsFor).
    AmountColumns amountColumns;

    // Draws the page with its top left corner at the painter's origin, one
    // unit per point. Images are read from disk here; one that cannot be read
    // is left out (the logo) or shown as a grey box (a thumbnail). Notes that
    // would push the totals below the page are cut with an ellipsis.
    void draw(QPainter &painter) const;

    // Columns wide enough for the widest unit price and line total of the
    // lines as money text, never narrower than the built-in widths and never
    // so wide that the description is squeezed out. An amount is always drawn
    // whole on one line: one wider than its column even so is set smaller.
    static AmountColumns amountColumnsFor(const std::vector<CartItem> &lines, const AppSettings &settings);

    // The height of what closes the last page: the notes (as many lines as a
    // whole page holds at most), the totals and the footer text.
    static double closingHeight(const AppSettings &settings, const OrderTotals &totals, const QString &notes);
};
