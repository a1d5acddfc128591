/*
 * Lays out and paints one page of the order document as a vertical stack of blocks, each with a
 * height and a draw function. PageLayout builds the stack from the page's settings, rows and
 * totals: top letterhead space, a header, table rows each followed by a rule and, when totals are
 * shown, notes, totals and footer text between flexible spaces, then the page footer.
 * shareFlexibleSpace then hands the content height left over to the flexible spaces, and
 * InvoicePage::draw paints the blocks downward from the margin. amountColumnsFor and closingHeight
 * measure with the same fonts and blocks, so callers can size columns and the closing area before
 * any page is drawn.
 */
#include "InvoicePage.h"

#include "ImageWithin.h"
#include "OrderPagination.h"
#include "OrderTexts.h"
#include "PageText.h"

#include "model/FileNames.h"
#include "model/TextFormat.h"
#include "platform/Palette.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

namespace {

constexpr double contentWidth = InvoicePage::pageSize.width() - 2 * InvoicePage::margin; // 523
constexpr double contentHeight = InvoicePage::pageSize.height() - 2 * InvoicePage::margin; // 770
constexpr double columnGap = 12;
constexpr double itemWidth = 64;
constexpr double qtyWidth = 36;
// The amount columns grow for wide amounts up to these, which leave the
// description 140 points.
constexpr double widestUnit = 105;
constexpr double widestTotal = 130;
constexpr double smallGap = 8; // between the parts of a row where none is given
constexpr double amountColumn = 90; // of the totals, at least
constexpr double widestAmountColumn = contentWidth / 2;
constexpr double totalsRuleWidth = 240;
constexpr double ruleThickness = 0.5;
constexpr double logoMaxHeight = 70;
// Images are kept at up to three pixels per point: sharp in print, small in the file.
constexpr double pixelsPerPoint = 3;

const QColor primaryColour(29, 29, 31);
const QColor secondaryColour(134, 134, 139);
const QColor separatorColour(209, 209, 214);

// One element of the page's vertical stack; a flexible space has a minimum
// height and takes a share of the height left over.
struct Block
{
    double height = 0;
    // Empty for plain spaces, which only move the next block down; otherwise called with the
    // block's top in page points.
    std::function<void(QPainter &, double top)> draw;
    // Set only by flexibleSpace: height then starts as the minimum and shareFlexibleSpace replaces
    // it before drawing.
    bool flexible = false;
};

Block space(double height)
{
    return { height, {}, false };
}

Block flexibleSpace(double minimum)
{
    return { minimum, {}, true };
}

Block rule(double width = contentWidth, double x = 0)
{
    // A hairline of ruleThickness; x is measured from the left margin, so the default spans the
    // whole content width.
    return { ruleThickness, [width, x](QPainter &p, double top) {
                p.fillRect(QRectF(InvoicePage::margin + x, top, width, ruleThickness), separatorColour);
            } };
}

Block textBlock(const PageText &text, const QColor &colour)
{
    // The text and colour are captured by value, so the block can still be drawn after the
    // PageLayout that made it is gone.
    return { text.height(),
        [text, colour](QPainter &p, double top) { text.draw(p, QPointF(InvoicePage::margin, top), colour); } };
}

// The picture at path scaled down to fit the box at pixelsPerPoint; a null
// image when the file cannot be read.
QImage readImage(const QString &path, QSizeF box)
{
    // For example, a 64-point thumbnail box is read at no more than 192 by 192 pixels.
    return imagewithin::readImageWithin(path, (box * pixelsPerPoint).toSize());
}

// The image fitted whole into the box, centred.
void drawFitted(QPainter &p, const QImage &image, const QRectF &box)
{
    // KeepAspectRatio scales up as well as down, so a small image still fills the box along one
    // side.
    QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    p.drawImage(target, image);
}

class PageLayout
{
public:
    explicit PageLayout(const InvoicePage &page)
        : m_page(page)
        , m_vatLabel(ordertexts::vatLabelText(page.settings))
    {
    }

    std::vector<Block> blocks() const;
    std::vector<Block> totalsArea(std::optional<double> notesRoom) const;
    std::vector<Block> closingBlocks(std::optional<double> notesRoom) const;

private:
    void addHeader(std::vector<Block> &blocks) const;
    Block headerRow() const;
    Block tableHeader() const;
    Block tableRow(const CartItem &line) const;
    std::optional<Block> notesBlock(std::optional<double> room) const;
    Block totalsBlock() const;
    Block pageFooter() const;
    QString money(double amount) const { return m_page.settings.priceText(amount); }
    double descriptionWidth() const
    {
        const InvoicePage::AmountColumns &c = m_page.amountColumns;
        // What is left after the five columns' four gaps. With both amount columns at their
        // widest: 523 − 64 − 36 − 105 − 130 − 48 = 140 points.
        return contentWidth - itemWidth - qtyWidth - c.unit - c.total - 4 * columnGap;
    }

    const InvoicePage &m_page;
    QString m_vatLabel;
};

// The quantity and the unit price; the line total is medium.
QFont numberFont()
{
    return PageText::font(11);
}

QFont lineTotalFont()
{
    return PageText::font(11, QFont::Medium);
}

std::vector<Block> PageLayout::blocks() const
{
    std::vector<Block> blocks;
    addHeader(blocks);
    blocks.push_back(tableHeader());
    blocks.push_back(space(6));
    blocks.push_back(rule());
    for (const CartItem &line : m_page.rows) {
        blocks.push_back(tableRow(line));
        blocks.push_back(rule());
    }
    // Without totals, a single flexible space pushes the page footer to the bottom of the content
    // area.
    if (!m_page.showTotals) {
        blocks.push_back(flexibleSpace(12));
        blocks.push_back(pageFooter());
    } else {
        // Whatever the notes may take without pushing the totals down off the page.
        double used = 0;
        for (const Block &b : blocks)
            used += b.height;
        // Room 0 leaves the notes out, so this adds the two flexible minimums, the totals, any
        // footer text and the page footer.
        for (const Block &b : totalsArea(0.0))
            used += b.height;
        // The bottom letterhead band is added after the footer, so its height is kept free; a
        // negative setting counts as no band.
        const double bands = orderpagination::pointsFromMM(std::max(0.0, m_page.settings.letterheadBottomMM));
        // The notes get what remains. For example, 770 points of content height, a 20-point band
        // and 600 points used leave 150 points for the notes.
        const std::vector<Block> area = totalsArea(contentHeight - bands - used);
        blocks.insert(blocks.end(), area.begin(), area.end());
    }
    // Pushed last, so the page footer sits above the bottom letterhead band rather than inside it.
    if (m_page.settings.letterheadBottomMM > 0)
        blocks.push_back(space(orderpagination::pointsFromMM(m_page.settings.letterheadBottomMM)));
    return blocks;
}

void PageLayout::addHeader(std::vector<Block> &blocks) const
{
    const AppSettings &s = m_page.settings;
    if (s.letterheadTopMM > 0)
        blocks.push_back(space(orderpagination::pointsFromMM(s.letterheadTopMM)));
    // Later pages get only a continuation line in place of the full header, name and rule.
    if (!m_page.isFirst) {
        const PageText line(QStringLiteral("Order ") + m_page.orderNumber + QStringLiteral(" \u2014 continued"),
            PageText::font(11), contentWidth);
        blocks.push_back(textBlock(line, secondaryColour));
        blocks.push_back(space(8));
        return;
    }
    blocks.push_back(headerRow());
    const QString customer = m_page.customerName.trimmed();
    // The name shows only when the setting allows it and the trimmed name is not blank.
    if (s.showCustomerName && !customer.isEmpty()) {
        blocks.push_back(space(6));
        blocks.push_back(
            textBlock(PageText(QStringLiteral("Prepared for ") + customer, PageText::font(12, QFont::Medium), contentWidth),
                primaryColour));
    }
    blocks.push_back(space(12));
    blocks.push_back(rule());
    blocks.push_back(space(12));
}

Block PageLayout::headerRow() const
{
    const AppSettings &s = m_page.settings;
    const PageText number(QStringLiteral("Order ") + m_page.orderNumber, PageText::font(11, QFont::Medium), contentWidth / 2);
    const PageText date(m_page.dateText, PageText::font(11), contentWidth / 2);
    // The right column is as wide as the wider of number and date, each wrapped at half the
    // content width; the left side gets the rest, less smallGap.
    const double rightWidth = std::max(number.width(), date.width());
    const double rightHeight = number.height() + 2 + date.height();
    const double leftWidth = contentWidth - rightWidth - smallGap;

    std::function<void(QPainter &, double)> drawLeft;
    double leftHeight = 0;
    QImage logo;
    if (s.logoPath) {
        // Only the logo path's last component is used, looked up in the page's branding folder. An
        // empty name reads nothing, and the company name can take its place.
        const QString name = filenames::lastPathComponent(*s.logoPath);
        const double logoMargin = orderpagination::pointsFromMM(std::max(0.0, s.logoMarginMM));
        if (!name.isEmpty())
            logo = readImage(QDir(m_page.brandingFolder).filePath(name), QSizeF(leftWidth, logoMaxHeight));
        if (!logo.isNull()) {
            // Fitted inside the left width less a margin on each side (never under 1 point) and
            // logoMaxHeight. For example, a 600 × 200 pixel logo with no margin in a 300-point
            // width becomes 210 × 70 points, limited by height.
            const QSizeF fitted
                = QSizeF(logo.size())
                      .scaled(QSizeF(std::max(1.0, leftWidth - 2 * logoMargin), logoMaxHeight), Qt::KeepAspectRatio);
            leftHeight = fitted.height() + 2 * logoMargin;
            drawLeft = [logo, fitted, logoMargin](QPainter &p, double top) {
                drawFitted(p, logo, QRectF(QPointF(InvoicePage::margin + logoMargin, top + logoMargin), fitted));
            };
        }
    }
    // The company name is used only when no logo was drawn and the name is not blank after its
    // white space is trimmed.
    if (!drawLeft && s.showCompanyName && !textformat::trimmedOfWhiteSpace(s.companyName).isEmpty()) {
        const PageText company(s.companyName, PageText::font(20, QFont::DemiBold), leftWidth);
        const PageText order(QStringLiteral("Order"), PageText::font(13), leftWidth);
        leftHeight = company.height() + 2 + order.height();
        drawLeft = [company, order](QPainter &p, double top) {
            company.draw(p, QPointF(InvoicePage::margin, top), primaryColour);
            order.draw(p, QPointF(InvoicePage::margin, top + company.height() + 2), secondaryColour);
        };
    }
    // The header is as tall as its taller side; order number and date are right-aligned within the
    // right column.
    return { std::max(leftHeight, rightHeight), [=](QPainter &p, double top) {
                if (drawLeft)
                    drawLeft(p, top);
                const double x = InvoicePage::margin + contentWidth - rightWidth;
                number.draw(p, QPointF(x, top), primaryColour, true, rightWidth);
                date.draw(p, QPointF(x, top + number.height() + 2), secondaryColour, true, rightWidth);
            } };
}

Block PageLayout::tableHeader() const
{
    const QFont font = PageText::font(10, QFont::DemiBold);
    const double height = PageText::lineHeight(font);
    const InvoicePage::AmountColumns columns = m_page.amountColumns;
    const double descriptionWidth = this->descriptionWidth();
    return { height, [font, columns, descriptionWidth](QPainter &p, double top) {
                double x = InvoicePage::margin;
                // x moves by each width plus columnGap, in the same order and widths as tableRow,
                // so each heading sits over its column.
                auto cell = [&](const QString &title, double width, bool right) {
                    PageText(title, font, width).draw(p, QPointF(x, top), primaryColour, right, width);
                    x += width + columnGap;
                };
                cell(QStringLiteral("Item"), itemWidth, false);
                cell(QStringLiteral("Description"), descriptionWidth, false);
                cell(QStringLiteral("Qty"), qtyWidth, true);
                cell(QStringLiteral("Unit"), columns.unit, true);
                cell(QStringLiteral("Total"), columns.total, true);
            } };
}

Block PageLayout::tableRow(const CartItem &line) const
{
    const double descriptionWidth = this->descriptionWidth();
    const double unitWidth = m_page.amountColumns.unit;
    const double totalWidth = m_page.amountColumns.total;
    const PageText title(line.title, PageText::font(11, QFont::Medium), descriptionWidth);
    const PageText subtitle(line.subtitle, PageText::font(9), descriptionWidth);
    const PageText detail = line.detail.isEmpty() ? PageText() : PageText(line.detail, PageText::font(9), descriptionWidth, 2);
    // The subtitle always takes at least one 9-point line, even when empty, so rows with and
    // without one line up alike; the detail wraps to at most two lines.
    double description = title.height() + 2 + std::max(subtitle.height(), PageText::lineHeight(PageText::font(9)));
    if (!line.detail.isEmpty())
        description += 2 + detail.height();
    const PageText qty(QString::number(line.quantity), numberFont(), qtyWidth);
    const PageText unit = PageText::oneLine(money(line.price), numberFont(), unitWidth);
    const PageText total = PageText::oneLine(money(line.lineTotal()), lineTotalFont(), totalWidth);
    // Never less than itemWidth, so the square thumbnail box always fits; the row adds 8 points
    // above and below its cells.
    const double cells = std::max({ itemWidth, description, qty.height(), unit.height(), total.height() });
    const QString thumbnailPath = line.thumbnailPath;
    const bool hasDetail = !line.detail.isEmpty();

    return { 8 + cells + 8, [=](QPainter &p, double top) {
                const double middle = top + 8 + cells / 2;
                double x = InvoicePage::margin;
                const QRectF item(x, middle - itemWidth / 2, itemWidth, itemWidth);
                // The thumbnail file is read each time the row is drawn, not when it is laid out.
                // An unreadable or empty path gives a grey rounded placeholder.
                const QImage thumbnail = readImage(thumbnailPath, item.size());
                if (!thumbnail.isNull()) {
                    drawFitted(p, thumbnail, item);
                } else {
                    QPainterPath box;
                    box.addRoundedRect(item, 3, 3);
                    p.fillPath(box, palette::lightGrey());
                }
                x += itemWidth + columnGap;
                // The description block is centred on the row's middle, like the number cells.
                double y = middle - description / 2;
                title.draw(p, QPointF(x, y), primaryColour);
                y += title.height() + 2;
                subtitle.draw(p, QPointF(x, y), secondaryColour);
                y += std::max(subtitle.height(), PageText::lineHeight(PageText::font(9))) + 2;
                if (hasDetail)
                    detail.draw(p, QPointF(x, y), secondaryColour);
                x += descriptionWidth + columnGap;
                qty.draw(p, QPointF(x, middle - qty.height() / 2), primaryColour, true, qtyWidth);
                x += qtyWidth + columnGap;
                unit.draw(p, QPointF(x, middle - unit.height() / 2), primaryColour, true, unitWidth);
                x += unitWidth + columnGap;
                total.draw(p, QPointF(x, middle - total.height() / 2), primaryColour, true, totalWidth);
            } };
}

// Below the table of the last page: the notes, totals and footer text between
// two flexible spaces, then the page footer.
std::vector<Block> PageLayout::totalsArea(std::optional<double> notesRoom) const
{
    std::vector<Block> blocks;
    blocks.push_back(flexibleSpace(12));
    const std::vector<Block> closing = closingBlocks(notesRoom);
    blocks.insert(blocks.end(), closing.begin(), closing.end());
    blocks.push_back(flexibleSpace(10));
    blocks.push_back(pageFooter());
    return blocks;
}

std::vector<Block> PageLayout::closingBlocks(std::optional<double> notesRoom) const
{
    std::vector<Block> blocks;
    if (const std::optional<Block> notes = notesBlock(notesRoom))
        blocks.push_back(*notes);
    blocks.push_back(totalsBlock());
    // Footer text that is blank after trimming adds neither the text nor its 12-point space.
    const QString footer = m_page.settings.orderFooterText.trimmed();
    if (!footer.isEmpty()) {
        blocks.push_back(space(12));
        blocks.push_back(textBlock(PageText(footer, PageText::font(8), contentWidth), secondaryColour));
    }
    return blocks;
}

// The notes as stored; given a room, cut to fit it (none when not even the
// caption and one line fit). Room 0 asks for the block left out, for measuring
// everything else. Without a room they are measured up to a whole page: more
// cannot be shown, and a page already tells that they need one of their own.
std::optional<Block> PageLayout::notesBlock(std::optional<double> room) const
{
    // Notes that are only white space give no block at all.
    if (m_page.notes.trimmed().isEmpty())
        return std::nullopt;
    const PageText caption(QStringLiteral("Notes"), PageText::font(10, QFont::DemiBold), contentWidth);
    const double around = caption.height() + 2 + 8;
    // A room no larger than the caption and its 10 points of spacing leaves no room for text, so
    // no lines fit and the block is dropped.
    const double textRoom = (room ? *room : contentHeight) - around;
    const PageText text(m_page.notes, PageText::font(10), contentWidth, PageText::anyLines, textRoom);
    if (text.lines().isEmpty())
        return std::nullopt;
    return Block { around + text.height(), [caption, text](QPainter &p, double top) {
                      caption.draw(p, QPointF(InvoicePage::margin, top), primaryColour);
                      text.draw(p, QPointF(InvoicePage::margin, top + caption.height() + 2), secondaryColour);
                  } };
}

Block PageLayout::totalsBlock() const
{
    struct Row
    {
        PageText label;
        PageText amount;
        double height;
    };
    struct Amount
    {
        QString label;
        QString text;
        QFont font;
    };
    std::vector<Amount> amounts;
    // The amounts' column as wide as the widest of them, within bounds.
    double column = amountColumn;
    for (const TotalsRow &r : ordertexts::totalsRows(m_page.totals, m_page.settings)) {
        const QFont font = r.emphasized ? PageText::font(13, QFont::DemiBold) : PageText::font(11);
        amounts.push_back({ r.label, money(r.amount), font });
        column = std::max(column, PageText::advance(amounts.back().text, font));
    }
    column = std::min(column, widestAmountColumn);
    std::vector<Row> rows;
    double height = 0;
    for (const Amount &a : amounts) {
        Row row { PageText(a.label, a.font, contentWidth - column - smallGap), PageText::oneLine(a.text, a.font, column), 0 };
        row.height = std::max(row.label.height(), row.amount.height());
        height += row.height;
        rows.push_back(std::move(row));
    }
    // Rows 4 points apart, and the rule above the total 2 points from its neighbours.
    const double ruleSpace = 4 + 2 + ruleThickness + 2;
    height += 4 * double(rows.size() - 1) + ruleSpace;
    return { height, [rows, column](QPainter &p, double top) {
                double y = top;
                for (size_t i = 0; i < rows.size(); ++i) {
                    const Row &row = rows[i];
                    // The last row is the total: a 240-point rule, centred on the content width,
                    // is drawn above it.
                    if (i + 1 == rows.size()) {
                        const double x = InvoicePage::margin + (contentWidth - totalsRuleWidth) / 2;
                        p.fillRect(QRectF(x, y + 2, totalsRuleWidth, ruleThickness), separatorColour);
                        y += 2 + ruleThickness + 2 + 4;
                    }
                    const double labelRight = InvoicePage::margin + contentWidth - column - smallGap;
                    // Labels are right-aligned against the amount column, leaving smallGap between
                    // them.
                    row.label.draw(p, QPointF(labelRight - row.label.width(), y), primaryColour, true, row.label.width());
                    row.amount.draw(p, QPointF(InvoicePage::margin + contentWidth - column, y), primaryColour, true, column);
                    y += row.height + 4;
                }
            } };
}

Block PageLayout::pageFooter() const
{
    const QFont font = PageText::font(9);
    // Page index and count are shown as the page holds them.
    const PageText page(QStringLiteral("Page %1 of %2").arg(m_page.pageIndex).arg(m_page.pageCount), font, contentWidth / 2);
    const PageText thanks(QStringLiteral("Thank you. Prices in ") + m_page.settings.currencyCode
            + QStringLiteral(", inclusive of ") + m_vatLabel + QLatin1Char('.'),
        font, contentWidth - page.width() - smallGap);
    const double height = std::max(page.height(), thanks.height());
    // Both texts are centred vertically within the taller of the two.
    return { height, [=](QPainter &p, double top) {
                thanks.draw(p, QPointF(InvoicePage::margin, top + (height - thanks.height()) / 2), secondaryColour);
                page.draw(p, QPointF(InvoicePage::margin + contentWidth - page.width(), top + (height - page.height()) / 2),
                    secondaryColour, true, page.width());
            } };
}

// The height left over is shared equally by the flexible spaces, each at
// least its minimum.
void shareFlexibleSpace(std::vector<Block> &blocks)
{
    double fixed = 0;
    std::vector<Block *> flexible;
    for (Block &b : blocks) {
        if (b.flexible)
            flexible.push_back(&b);
        else
            fixed += b.height;
    }
    // Each flexible space whose minimum exceeds the current share keeps its minimum, and the
    // others share what is left. For example, 20 points over minimums 12 and 10: 12 keeps its
    // height, 8 remains for the second, which keeps 10, so the page runs 2 points long and the
    // clip cuts that off.
    double left = contentHeight - fixed;
    while (!flexible.empty()) {
        const double share = left / double(flexible.size());
        const auto tooSmall = std::find_if(flexible.begin(), flexible.end(), [share](Block *b) { return b->height > share; });
        if (tooSmall == flexible.end()) {
            for (Block *b : flexible)
                b->height = share;
            return;
        }
        left -= (*tooSmall)->height; // keeps its minimum
        flexible.erase(tooSmall);
    }
}

} // namespace

void InvoicePage::draw(QPainter &painter) const
{
    // Saved and restored, so the caller's painter state, clip and render hints come back
    // unchanged.
    painter.save();
    painter.fillRect(QRectF(QPointF(0, 0), pageSize), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // What runs on below the page is not drawn.
    painter.setClipRect(QRectF(QPointF(0, 0), pageSize));

    // The PageLayout is a temporary; the blocks outlive it because their draw functions hold
    // copies of what they paint.
    std::vector<Block> blocks = PageLayout(*this).blocks();
    shareFlexibleSpace(blocks);
    double top = margin;
    for (const Block &b : blocks) {
        if (b.draw)
            b.draw(painter, top);
        top += b.height;
    }
    painter.restore();
}

InvoicePage::AmountColumns InvoicePage::amountColumnsFor(const std::vector<CartItem> &lines, const AppSettings &settings)
{
    AmountColumns columns;
    // The same fonts tableRow draws amounts with, so the measured columns fit the printed amounts.
    const QFont unit = numberFont();
    const QFont total = lineTotalFont();
    for (const CartItem &line : lines) {
        columns.unit = std::max(columns.unit, PageText::advance(settings.priceText(line.price), unit));
        columns.total = std::max(columns.total, PageText::advance(settings.priceText(line.lineTotal()), total));
    }
    // Each column is capped so the description keeps at least 140 points; with no lines the
    // AmountColumns defaults are returned unchanged.
    columns.unit = std::min(columns.unit, widestUnit);
    columns.total = std::min(columns.total, widestTotal);
    return columns;
}

double InvoicePage::closingHeight(const AppSettings &settings, const OrderTotals &totals, const QString &notes)
{
    // A page holding only settings, totals and notes: the closing blocks read nothing else.
    InvoicePage page;
    page.settings = settings;
    page.totals = totals;
    page.notes = notes;
    double height = 0;
    // Without a room, the notes are measured at full length, up to a whole page. The sum leaves
    // out the flexible spaces and the page footer.
    for (const Block &b : PageLayout(page).closingBlocks(std::nullopt))
        height += b.height;
    return height;
}
