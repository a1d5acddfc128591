#include "PageText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Text metrics in points: an image device of 72 dots per inch.
const QPaintDevice *pointDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMetre = qRound(72 / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

// Lays out text in lines of at most width points, stopping after maxLines.
QStringList layOutLines(const QString &text, const QFont &font, double width, qsizetype maxLines)
{
    QTextLayout layout(text, font, const_cast<QPaintDevice *>(pointDevice()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < maxLines; line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

// The first maxLines lines (or all, when fewer) of the paragraph broken into
// lines of at most width points. Only as much of the paragraph is laid out as
// those lines need, so a megabyte without a line break costs no more than a
// page: a beginning of the paragraph is laid out, and where it gives one line
// more than wanted, the wanted lines cannot change with what follows.
QStringList wrapParagraph(const QString &paragraph, const QFont &font, double width, qsizetype maxLines)
{
    if (paragraph.isEmpty())
        return { QString() };
    if (maxLines <= 0)
        return {};
    const qsizetype wanted = std::min<qsizetype>(maxLines, paragraph.size());
    qsizetype length = std::max<qsizetype>(4096, (wanted + 1) * 256);
    for (;;) {
        if (length >= paragraph.size())
            return layOutLines(paragraph, font, width, wanted);
        // Never end between the two halves of a surrogate pair.
        if (paragraph.at(length - 1).isHighSurrogate())
            ++length;
        QStringList lines = layOutLines(paragraph.left(length), font, width, wanted + 1);
        if (lines.size() > wanted) {
            lines.removeLast();
            return lines;
        }
        length *= 4;
    }
}

QString withoutTrailingSpace(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

QFont PageText::font(double size, QFont::Weight weight)
{
    QFont f(QStringLiteral("sans-serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(size);
    f.setWeight(weight);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

PageText PageText::oneLine(const QString &text, const QFont &font, double width)
{
    QFont fitted = font;
    double natural = advance(text, fitted);
    if (natural > width && width > 0) {
        double size = font.pointSizeF() * width / natural;
        fitted.setPointSizeF(size);
        // Text does not scale exactly with its size: a little smaller until it fits.
        while (advance(text, fitted) > width && size > 1) {
            size *= 0.98;
            fitted.setPointSizeF(size);
        }
        natural = advance(text, fitted);
    }
    // Laid out with room to spare, so the line never wraps where the
    // layout's own rounding finds it a hair wider.
    return PageText(text, fitted, natural + 1, 1);
}

double PageText::advance(const QString &text, const QFont &font)
{
    return QFontMetricsF(font, pointDevice()).horizontalAdvance(text);
}

double PageText::lineHeight(const QFont &font)
{
    return QFontMetricsF(font, pointDevice()).height();
}

PageText::PageText(const QString &text, const QFont &font, double width, int maxLines, double maxHeight)
    : m_font(font)
    , m_lineHeight(lineHeight(font))
{
    // Windows and old Mac line ends count as one line break.
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normalised.replace(QChar::LineSeparator, QLatin1Char('\n'));
    normalised.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const QStringList paragraphs = normalised.split(QLatin1Char('\n'));

    int limit = maxLines > 0 ? maxLines : std::numeric_limits<int>::max();
    if (std::isfinite(maxHeight))
        limit = std::min(limit, int(std::max(0.0, std::floor(maxHeight / m_lineHeight))));

    // One line beyond the limit tells that the text is cut; nothing after
    // that line is wrapped.
    const qsizetype enough = limit == std::numeric_limits<int>::max() ? limit : qsizetype(limit) + 1;
    QStringList all;
    for (const QString &paragraph : paragraphs) {
        if (all.size() >= enough)
            break;
        all.append(wrapParagraph(paragraph, font, width, enough - all.size()));
    }

    if (all.size() > limit) {
        m_truncated = true;
        m_lines = all.mid(0, limit);
        if (!m_lines.isEmpty()) {
            // The last line kept ends with an ellipsis after as much as fits.
            const QFontMetricsF metrics(font, pointDevice());
            const QString rest = withoutTrailingSpace(m_lines.back());
            const QString ellipsis(QChar(0x2026));
            QString cut = rest;
            while (!cut.isEmpty() && metrics.horizontalAdvance(cut + ellipsis) > width)
                cut.chop(1);
            m_lines.back() = withoutTrailingSpace(cut) + ellipsis;
        }
    } else {
        m_lines = all;
    }
    for (QString &line : m_lines)
        line = withoutTrailingSpace(line);

    const QFontMetricsF metrics(font, pointDevice());
    for (const QString &line : std::as_const(m_lines))
        m_width = std::max(m_width, metrics.horizontalAdvance(line));
    m_height = m_lineHeight * double(m_lines.size());
}

void PageText::draw(QPainter &painter, QPointF top, const QColor &colour, bool alignRight, double alignWidth) const
{
    if (m_lines.isEmpty())
        return;
    painter.save();
    painter.setFont(m_font);
    painter.setPen(colour);
    const QFontMetricsF metrics(m_font, pointDevice());
    double y = top.y() + metrics.ascent();
    for (const QString &line : m_lines) {
        if (!line.isEmpty()) {
            const double x = alignRight ? top.x() + alignWidth - metrics.horizontalAdvance(line) : top.x();
            painter.drawText(QPointF(x, y), line);
        }
        y += m_lineHeight;
    }
    painter.restore();
}
