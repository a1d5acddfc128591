/*
 * Computes the compare grid's geometry. columnCount searches every column count for the largest
 * shown image, and rows cuts photo positions into rows padded with -1. cells turns those rows into
 * equal slots, each with an image area and a caption, and aspectFit centres an image in a box.
 */
#include "CompareLayout.h"

#include <algorithm>
#include <cmath>

int comparelayout::columnCount(QSizeF area, qsizetype count, double meanAspect, double spacing, double chrome)
{
    if (count < 2)
        return 1;
    const double a = meanAspect;
    int best = 1;
    double bestArea = 0;
    // For k columns there are ceil(count / k) rows; e.g. area 1000 by 500 with two photos of
    // aspect 1.5: k = 1 gives w 988, h 223 and a shown image of 334.5 by 223, while k = 2 gives w
    // 491, h 470 and 491 by about 327, so 2 wins.
    for (qsizetype k = 1; k <= count; ++k) {
        const qsizetype r = (count + k - 1) / k;
        const double w = (area.width() - double(k + 1) * spacing) / double(k);
        // Column counts that leave no width or height are skipped; if all are, best stays 1.
        if (!(w > 0))
            continue;
        const double h = (area.height() - double(r + 1) * spacing) / double(r) - chrome;
        if (!(h > 0))
            continue;
        // v is the shown width, limited by the row height times the aspect or by the column width;
        // v / a is the shown height.
        const double v = std::min(h * a, w);
        const double shown = v * (v / a);
        // Strictly greater, so on a tie the smaller column count found earlier is kept.
        if (shown > bestArea) {
            best = int(k);
            bestArea = shown;
        }
    }
    return best;
}

double comparelayout::meanAspectRatio(const QList<QSizeF> &sizes)
{
    double sum = 0;
    int n = 0;
    for (const QSizeF &s : sizes) {
        if (s.width() > 0 && s.height() > 0) {
            sum += s.width() / s.height();
            ++n;
        }
    }
    return n == 0 ? 1.0 : sum / n;
}

QList<QList<qsizetype>> comparelayout::rows(qsizetype count, int columns)
{
    // Columns below 1 count as 1; e.g. count 5 with 2 columns gives [0, 1], [2, 3], [4, -1].
    const qsizetype k = std::max(columns, 1);
    QList<QList<qsizetype>> out;
    if (count <= 0)
        return { QList<qsizetype> { -1 } };
    for (qsizetype start = 0; start < count; start += k) {
        QList<qsizetype> row;
        for (qsizetype i = start; i < start + k; ++i)
            row.append(i < count ? i : -1);
        out.append(row);
    }
    return out;
}

QList<comparelayout::Cell> comparelayout::cells(QSizeF area, qsizetype count, int columns)
{
    const QList<QList<qsizetype>> grid = rows(count, columns);
    const double r = double(grid.size());
    // rows never returns an empty list and all its rows are equally long, so the first row's size
    // is the column count.
    const double k = double(grid.front().size());
    // Slots take padding 8 on each side and k - 1 gaps between them; sizes below zero clamp to 0.
    const double slotW = std::max(0.0, (area.width() - 2 * padding - (k - 1) * cellSpacing) / k);
    const double slotH = std::max(0.0, (area.height() - 2 * padding - (r - 1) * cellSpacing) / r);
    const double captionH = cellChromeHeight - captionGap;
    QList<Cell> out;
    for (qsizetype row = 0; row < grid.size(); ++row) {
        for (qsizetype col = 0; col < grid[row].size(); ++col) {
            Cell c;
            c.photo = grid[row][col];
            c.slot = QRectF(
                padding + double(col) * (slotW + cellSpacing), padding + double(row) * (slotH + cellSpacing), slotW, slotH);
            // The image area is the slot minus the 18-pixel chrome; the 16-pixel caption sits 2
            // below it.
            const double imageH = std::max(0.0, slotH - cellChromeHeight);
            c.image = QRectF(c.slot.left(), c.slot.top(), slotW, imageH);
            c.caption = QRectF(c.slot.left(), c.image.bottom() + captionGap, slotW, captionH);
            out.append(c);
        }
    }
    return out;
}

QRectF comparelayout::aspectFit(QSizeF image, const QRectF &box)
{
    // An empty image or box gives a null rectangle.
    if (image.isEmpty() || box.isEmpty())
        return {};
    const QSizeF fitted = image.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2, fitted.width(), fitted.height());
}
