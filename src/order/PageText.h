#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <limits>

class QPainter;

// A text set for the order page, in points: wrapped to a width, at most
// maxLines lines or maxHeight points high (the last line kept then ends with
// an ellipsis), drawn as plain text lines so it stays selectable in the PDF.
// Line breaks in the text start new lines. Measures on a 72-dpi device
// without hinting, so measuring and drawing into the PDF agree.
class PageText
{
public:
    static constexpr int anyLines = 0;

    PageText() = default;
    PageText(const QString &text, const QFont &font, double width, int maxLines = anyLines,
        double maxHeight = std::numeric_limits<double>::infinity());

    double height() const { return m_height; }
    // The widest line.
    double width() const { return m_width; }
    bool isTruncated() const { return m_truncated; }
    const QStringList &lines() const { return m_lines; }

    // Draws with its top at top; right-aligned lines end at top.x() + alignWidth.
    void draw(QPainter &painter, QPointF top, const QColor &colour, bool alignRight = false, double alignWidth = 0) const;

    // The text on one line, in the font when it fits the width, else in the
    // font made just small enough to fit: for amounts, which must never break.
    static PageText oneLine(const QString &text, const QFont &font, double width);
    // The width of the text set on one line in the font.
    static double advance(const QString &text, const QFont &font);

    // A page font: sans-serif, size in points, without hinting.
    static QFont font(double size, QFont::Weight weight = QFont::Normal);
    // The height of one line of the font.
    static double lineHeight(const QFont &font);

private:
    QFont m_font;
    QStringList m_lines;
    double m_lineHeight = 0;
    double m_height = 0;
    double m_width = 0;
    bool m_truncated = false;
};
