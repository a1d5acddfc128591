/*
 * The welcome guide: a fixed-size, window-modal sheet with the wordmark header, a scrolling body
 * of section rows and step buttons, and a footer with Get started. Every way out (Get started, any
 * step button, Escape or the close button through reject) goes to finish. finish runs the onClose
 * callback first and then, for a step button, posts that step's request through AppNotifications.
 * Neither finish nor reject hides the dialog here, so it stays up unless onClose takes it down.
 */
#include "OnboardingView.h"

#include "AppNotifications.h"

#include "platform/Fonts.h"
#include "platform/Palette.h"
#include "platform/ShellStyle.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kName = QStringLiteral("Kestova");
const QString kStop = QStringLiteral(".");
const QString kView = QStringLiteral("view");
// Point sizes of the two fonts; kViewDrop is how far below the shared baseline "view" is drawn.
constexpr qreal kWordmarkSize = 30;
constexpr qreal kViewSize = 22;
constexpr qreal kViewDrop = 2;

QFont wordmarkFont()
{
    return fonts::roundedFont(kWordmarkSize, QFont::Black);
}

QFont viewFont()
{
    QFont font = fonts::scriptFont(kViewSize);
    font.setWeight(QFont::Bold);
    return font;
}

// "Kestova" "." "view" on one line, "view" in script, lowered a little.
class Wordmark : public QWidget
{
public:
    Wordmark(const QColor &coral, QWidget *parent)
        : QWidget(parent)
        , m_coral(coral)
    {
        // Fixed to its hint so the header layout can neither stretch nor squeeze the drawing.
        setFixedSize(sizeHint());
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF mark(wordmarkFont());
        const QFontMetricsF view(viewFont());
        // Advance of "Kestova." in the rounded font plus "view" in script, all on one line.
        const qreal width = mark.horizontalAdvance(kName + kStop) + view.horizontalAdvance(kView);
        // The line's ascent is the higher of the two, with "view" lowered by kViewDrop; its
        // descent is the deeper, with kViewDrop added to "view". For example, ascents 28 and 20
        // give 28, and descents 8 and 7 give max(8, 9) = 9, so the height is 37. The +2 below
        // leaves a one-pixel margin on each side.
        const qreal height = qMax(mark.ascent(), view.ascent() - kViewDrop) + qMax(mark.descent(), view.descent() + kViewDrop);
        return { qCeil(width) + 2, qCeil(height) + 2 };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont mark = wordmarkFont();
        const QFont view = viewFont();
        const QFontMetricsF markMetrics(mark);
        const QFontMetricsF viewMetrics(view);
        const qreal ascent = qMax(markMetrics.ascent(), viewMetrics.ascent() - kViewDrop);
        // x = 1 and the top offset of 1 match the one-pixel margin that sizeHint adds.
        const QPointF baseline(1, 1 + ascent);
        fonts::drawText(painter, baseline, kName, mark, textstyle::primary(this));
        const qreal nameWidth = markMetrics.horizontalAdvance(kName);
        // The stop sits right after the name's advance, in the same font but in coral.
        fonts::drawText(painter, baseline + QPointF(nameWidth, 0), kStop, mark, m_coral);
        // "view" starts after the name and the stop and is dropped by kViewDrop below their
        // baseline.
        const QPointF viewAt = baseline + QPointF(nameWidth + markMetrics.horizontalAdvance(kStop), kViewDrop);
        fonts::drawText(painter, viewAt, kView, view, palette::wordmarkGrey());
    }

private:
    QColor m_coral;
};

QLabel *textLabel(const QString &text, textstyle::Style style, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text, so nothing in the given string is read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(textstyle::font(style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The 42-point rounded badge of a section row, its symbol centred on it.
QPixmap badgePixmap(const QString &symbol, const QColor &coral, qreal ratio)
{
    constexpr int side = 42;
    // Sized in device pixels and then given the ratio, so painting uses the logical 42 by 42
    // units; a ratio of 2 gives an 84 by 84 pixmap.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The badge fill is the coral at 15% alpha; the symbol is drawn in full coral.
    painter.setBrush(shellstyle::withAlpha(coral, 0.15));
    painter.drawRoundedRect(QRectF(0, 0, side, side), 10, 10);
    constexpr int symbolSize = 20;
    const QPixmap icon = symbolicons::symbolPixmap(symbol, coral, symbolSize, ratio);
    // The 20-point symbol is centred with an offset of (42 − 20) / 2 = 11 on both axes.
    painter.drawPixmap(QPointF((side - symbolSize) / 2.0, (side - symbolSize) / 2.0), icon);
    return pixmap;
}

QWidget *transparentToMouse(QWidget *widget)
{
    // The icon and text labels inside a step button take no mouse events, so a click anywhere on
    // them reaches the button and fires clicked.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

} // namespace

OnboardingView::OnboardingView(
    std::function<void()> onClose, const QColor &coral, AppNotifications &notifications, QWidget *parent)
    : QDialog(parent)
    , m_onClose(std::move(onClose))
    , m_coral(coral)
    , m_notifications(notifications)
{
    setObjectName(QStringLiteral("welcomeGuide"));
    setWindowTitle(QStringLiteral("Welcome to Kestova"));
    // Window-modal: it blocks only its parent window, not the whole application.
    setWindowModality(Qt::WindowModal);
    setFixedSize(sheetWidth, sheetHeight);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("welcomeBody"));
    // The body tracks the viewport's width and the horizontal bar is off, so wrapped text reflows
    // instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(makeBody());
    column->addWidget(scroll, 1);
    column->addWidget(shellstyle::hairline(Qt::Horizontal, this));
    column->addWidget(makeFooter());
}

QWidget *OnboardingView::makeHeader()
{
    auto *header = new QWidget(this);
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 28, 0, 18);
    layout->setSpacing(6);
    layout->addWidget(new Wordmark(m_coral, header), 0, Qt::AlignHCenter);
    layout->addWidget(textLabel(QStringLiteral("Your in-person photo sales studio"), textstyle::Style::callout,
                          textstyle::secondary(this), header),
        0, Qt::AlignHCenter);
    return header;
}

QWidget *OnboardingView::makeBody()
{
    // Made without a parent; setWidget in the constructor gives the scroll area ownership.
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(20);
    layout->addWidget(textLabel(QStringLiteral("How it works"), textstyle::Style::headline, textstyle::primary(this), body));
    layout->addWidget(makeSectionRow(QStringLiteral("play.rectangle.on.rectangle"), QStringLiteral("Show"),
        QStringLiteral("Play a beautiful slideshow for your client on a second screen.")));
    layout->addWidget(makeSectionRow(QStringLiteral("checklist"), QStringLiteral("Choose"),
        QStringLiteral("Review the photos together and shortlist the favourites.")));
    layout->addWidget(makeSectionRow(QStringLiteral("cart"), QStringLiteral("Buy"),
        QStringLiteral("Design frames, collages, wall art, prints and albums — and build the order.")));
    layout->addWidget(makeSectionRow(QStringLiteral("hammer"), QStringLiteral("Make"),
        QStringLiteral("Wrap up the sale: tidy the files, the order PDF, and export the slideshow as a video.")));

    auto *divider = new QWidget(body);
    auto *dividerLayout = new QVBoxLayout(divider);
    dividerLayout->setContentsMargins(0, 4, 0, 4);
    dividerLayout->addWidget(shellstyle::hairline(Qt::Horizontal, divider));
    layout->addWidget(divider);

    layout->addWidget(
        textLabel(QStringLiteral("Before your first session"), textstyle::Style::headline, textstyle::primary(this), body));
    QAbstractButton *products = makeStepButton(QStringLiteral("cart"), QStringLiteral("Set up products & pricing"),
        QStringLiteral("Tell Kestova what you sell and for how much."));
    QAbstractButton *logo = makeStepButton(QStringLiteral("photo.badge.plus"), QStringLiteral("Add your logo"),
        QStringLiteral("It appears at the top of the order PDF."));
    QAbstractButton *import = makeStepButton(QStringLiteral("square.and.arrow.down"), QStringLiteral("Import your first photos"),
        QStringLiteral("Drag in a folder, or use Import (Ctrl+I)."));
    products->setObjectName(QStringLiteral("productsStep"));
    logo->setObjectName(QStringLiteral("logoStep"));
    import->setObjectName(QStringLiteral("importStep"));
    // Both the products step and the logo step open the settings on the products tab, with finish
    // running onClose first.
    auto openProducts = [this] { finish([this] { m_notifications.postOpenSettings(SettingsTab::products); }); };
    connect(products, &QAbstractButton::clicked, this, openProducts);
    connect(logo, &QAbstractButton::clicked, this, openProducts);
    // The import step closes the guide the same way, then posts the import request.
    connect(import, &QAbstractButton::clicked, this, [this] { finish([this] { m_notifications.postImportImages(); }); });
    // The step buttons are made parentless, so they are parented to the body before being laid
    // out.
    for (QAbstractButton *button : { products, logo, import }) {
        button->setParent(body);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return body;
}

QWidget *OnboardingView::makeSectionRow(const QString &symbol, const QString &title, const QString &text)
{
    // Parentless until the body's layout adds it, which reparents it to the body.
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("sectionRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto *badge = new QLabel(row);
    badge->setFixedSize(42, 42);
    // The badge is drawn at this dialog's current device pixel ratio, so it stays sharp on
    // high-density screens.
    badge->setPixmap(badgePixmap(symbol, m_coral, devicePixelRatioF()));
    layout->addWidget(badge, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(title, textstyle::Style::headline, textstyle::primary(this), row));
    QLabel *detail = textLabel(text, textstyle::Style::callout, textstyle::secondary(this), row);
    detail->setWordWrap(true);
    texts->addWidget(detail);
    layout->addLayout(texts, 1);
    return row;
}

QAbstractButton *OnboardingView::makeStepButton(const QString &symbol, const QString &title, const QString &text)
{
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("stepButton"));
    button->setAccessibleName(title);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    // The stylesheet colours come from the palette when the button is built; a later palette
    // change does not restyle it.
    const QColor border = shellstyle::withAlpha(palette().color(QPalette::WindowText), 0.06);
    button->setStyleSheet(QStringLiteral("QPushButton#stepButton { background: %1; border: 1px solid %2; border-radius: 10px; }")
                              .arg(palette().color(QPalette::Base).name(QColor::HexArgb), border.name(QColor::HexArgb)));
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    auto *icon = new QLabel(button);
    icon->setFixedWidth(22);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(symbolicons::symbolPixmap(symbol, m_coral, 16, devicePixelRatioF()));
    layout->addWidget(transparentToMouse(icon));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    QLabel *titleLabel = textLabel(title, textstyle::Style::callout, textstyle::primary(this), button);
    QFont titleFont = titleLabel->font();
    // The title keeps the callout size from textLabel and only its weight is raised to Medium.
    titleFont.setWeight(QFont::Medium);
    titleLabel->setFont(titleFont);
    texts->addWidget(transparentToMouse(titleLabel));
    texts->addWidget(transparentToMouse(textLabel(text, textstyle::Style::caption2, textstyle::secondary(this), button)));
    layout->addLayout(texts);
    layout->addStretch(1);
    auto *chevron = new QLabel(button);
    chevron->setPixmap(
        symbolicons::symbolPixmap(QStringLiteral("chevron.right"), textstyle::tertiary(this), 10, devicePixelRatioF()));
    layout->addWidget(transparentToMouse(chevron));
    // Keeps the button at least as tall as its laid-out icon, two text lines and 12-point margins.
    button->setMinimumHeight(layout->sizeHint().height());
    return button;
}

QWidget *OnboardingView::makeFooter()
{
    auto *footer = new QWidget(this);
    auto *layout = new QHBoxLayout(footer);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(textLabel(QStringLiteral("You can reopen this from Settings → Account."), textstyle::Style::caption2,
        textstyle::tertiary(this), footer));
    layout->addStretch(1);
    auto *start = new QPushButton(QStringLiteral("Get started"), footer);
    start->setObjectName(QStringLiteral("getStarted"));
    start->setCursor(Qt::PointingHandCursor);
    // Default button, so Enter in the dialog runs Get started.
    start->setDefault(true);
    start->setStyleSheet(QStringLiteral("QPushButton#getStarted { background: %1; color: white; font-weight: 600; border: none;"
                                        " border-radius: 9px; padding: 9px 22px; }")
                             .arg(m_coral.name()));
    // Get started closes the guide with no follow-up request.
    connect(start, &QPushButton::clicked, this, [this] { finish(); });
    layout->addWidget(start);
    return footer;
}

void OnboardingView::finish(const std::function<void()> &then)
{
    // Remembered first; the request follows in the same action.
    if (m_onClose)
        m_onClose();
    // then is empty for Get started and for reject, so only onClose runs.
    if (then)
        then();
}

// Escape and the window's close button arrive here. Routing them to finish makes a dismissal count
// the same as Get started; QDialog::reject is not called.
void OnboardingView::reject()
{
    finish();
}
