/*
 * Shows one legal document in a frameless, window-modal dialog that acts as a sheet over its owner
 * window. The constructor splits the text into lines and asks renderLine for one widget per line,
 * chosen by prefix. showEvent and the event filter on the owner both call placeOverOwner, which
 * measures the owner's content and screen and lets sheetGeometry compute the rectangle.
 */
#include "LegalView.h"

#include "platform/TextStyle.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel *plainLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QLabel *markdownLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(LegalView::inlineMarkdownHtml(text), parent);
    label->setTextFormat(Qt::RichText);
    label->setFont(textstyle::font(textstyle::Style::callout));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textstyle::setRole(label, textstyle::Role::primary);
    return label;
}

// A label with padding above it.
QWidget *padded(QLabel *label, int top, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, top, 0, 0);
    layout->setSpacing(0);
    // The label arrives without a parent and is moved into the box, whose top margin gives the
    // title 4 and a heading 8 extra pixels.
    label->setParent(box);
    layout->addWidget(label);
    return box;
}

bool isBlankOnly(const QString &line)
{
    // An empty line returns true without looping, so both "" and a line of only spaces or tabs
    // render as a gap.
    for (QChar c : line) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    }
    return true;
}

} // namespace

QString LegalView::inlineMarkdownHtml(const QString &text)
{
    // Non-greedy, so "**a** and **b**" makes two bold runs instead of one spanning both; "****"
    // has no character between the markers and stays literal.
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    // Escaping comes first, so a < in the text cannot become a tag; asterisks are not escaped, so
    // the markers still match afterwards.
    QString html = text.toHtmlEscaped();
    html.replace(bold, QStringLiteral("<b>\\1</b>"));
    return QStringLiteral("<span style=\"white-space: pre-wrap;\">") + html + QStringLiteral("</span>");
}

QWidget *LegalView::renderLine(const QString &line, QWidget *parent)
{
    // A line without the space after its marker, such as "#Title" or "-item", matches none of
    // these prefixes and becomes a paragraph.
    if (line.startsWith(QLatin1String("# "))) {
        QFont font = textstyle::font(textstyle::Style::title2);
        font.setBold(true);
        QWidget *row = padded(plainLabel(line.mid(2), font, nullptr), 4, parent);
        row->setObjectName(QStringLiteral("title"));
        return row;
    }
    if (line.startsWith(QLatin1String("## "))) {
        QWidget *row = padded(plainLabel(line.mid(3), textstyle::font(textstyle::Style::headline), nullptr), 8, parent);
        row->setObjectName(QStringLiteral("heading"));
        return row;
    }
    if (line.startsWith(QLatin1String("- "))) {
        auto *row = new QWidget(parent);
        row->setObjectName(QStringLiteral("bullet"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        QLabel *mark = plainLabel(QStringLiteral("•"), textstyle::font(textstyle::Style::callout), row);
        // The dot keeps its width while the text, given stretch 1, wraps in the rest; both are
        // top-aligned so the dot sits by the first line.
        mark->setWordWrap(false);
        layout->addWidget(mark, 0, Qt::AlignTop);
        layout->addWidget(markdownLabel(line.mid(2), row), 1, Qt::AlignTop);
        return row;
    }
    if (!isBlankOnly(line)) {
        QLabel *row = markdownLabel(line, parent);
        row->setObjectName(QStringLiteral("paragraph"));
        return row;
    }
    auto *gap = new QWidget(parent);
    gap->setObjectName(QStringLiteral("gap"));
    // With the rows' 8-pixel spacing on each side, an empty line leaves 18 pixels between its
    // neighbours.
    gap->setFixedHeight(2);
    return gap;
}

// Parenting to parent->window() makes the top-level window the owner even when a child widget
// asks; with no parent there is no filter and no placement.
LegalView::LegalView(LegalDoc doc, std::function<void()> onClose, QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , m_doc(doc)
{
    // The header bar names the document; the window manager shows no title.
    setAccessibleName(legaldoc::legalTitle(doc));
    setWindowModality(Qt::WindowModal);
    setFixedSize(sheetWidth, sheetHeight);
    if (QWidget *owner = parentWidget())
        owner->installEventFilter(this);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    QLabel *title = plainLabel(legaldoc::legalTitle(doc), textstyle::font(textstyle::Style::headline), header);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setWordWrap(false);
    headerRow->addWidget(title);
    headerRow->addStretch(1);
    auto *done = new QPushButton(QStringLiteral("Done"), header);
    done->setObjectName(QStringLiteral("done"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    headerRow->addWidget(done);
    stack->addWidget(header);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    textstyle::setRole(divider, textstyle::Role::tertiary);
    stack->addWidget(divider);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("documentScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("document"));
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(20, 20, 20, 20);
    rows->setSpacing(8);
    // Splitting keeps empty strings, so each blank line of the text becomes a gap row.
    const QStringList lines = legaldoc::legalText(doc).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        rows->addWidget(renderLine(line, content));
    rows->addStretch(1);
    scroll->setWidget(content);
    stack->addWidget(scroll, 1);

    // finished is emitted for accept, reject and Escape alike, so onClose runs however the sheet
    // closes; an empty function is skipped.
    connect(this, &QDialog::finished, this, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
}

QRect LegalView::sheetGeometry(const QRect &windowContent, const QRect &screenArea)
{
    // Example: content at x 100 with width 800 gives left 100 + (800 - 560) / 2 = 220, and top
    // equal to the content's top.
    QRect r(0, 0, sheetWidth, sheetHeight);
    r.moveTop(windowContent.top());
    r.moveLeft(windowContent.left() + (windowContent.width() - sheetWidth) / 2);
    if (!screenArea.isEmpty()) {
        // right() + 1 is the area's end because QRect::right is inclusive; max keeps clamp's
        // bounds ordered on a screen narrower than the sheet, pinning it to the screen's edge.
        r.moveLeft(std::clamp(r.left(), screenArea.left(), std::max(screenArea.left(), screenArea.right() + 1 - sheetWidth)));
        r.moveTop(std::clamp(r.top(), screenArea.top(), std::max(screenArea.top(), screenArea.bottom() + 1 - sheetHeight)));
    }
    return r;
}

void LegalView::placeOverOwner()
{
    const QWidget *owner = parentWidget();
    if (!owner)
        return;
    // Below the menu bar of a main window.
    const auto *main = qobject_cast<const QMainWindow *>(owner);
    const QWidget *area = main && main->centralWidget() ? main->centralWidget() : owner;
    // Mapped to global coordinates because a top-level dialog's geometry is given in screen
    // coordinates.
    const QRect content(area->mapToGlobal(QPoint(0, 0)), area->size());
    const QScreen *screen = owner->screen();
    setGeometry(sheetGeometry(content, screen ? screen->availableGeometry() : QRect()));
}

void LegalView::showEvent(QShowEvent *event)
{
    placeOverOwner();
    QDialog::showEvent(event);
}

bool LegalView::eventFilter(QObject *watched, QEvent *event)
{
    // A sheet moves with its window.
    if (watched == parentWidget() && (event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible())
        placeOverOwner();
    return QDialog::eventFilter(watched, event);
}

void LegalView::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        textstyle::restyle(this);
}

void LegalView::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Without a frame of its own the sheet needs an edge against the window.
    QPainter p(this);
    QColor edge = palette().color(QPalette::WindowText);
    // A quarter-opaque text colour follows the palette; the rectangle shrinks by one pixel so the
    // one-pixel pen draws inside the widget.
    edge.setAlphaF(0.25f);
    p.setPen(edge);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
