/*
 * Builds the update card and the dimmed backdrop it sits on, and turns clicks into dismissing,
 * opening the download link or quitting. The constructor lays the card out once from the
 * UpdateInfo. Afterwards the event filter resizes the overlay to match its parent, and resizeEvent
 * re-centres the card. Palette changes run applyColours again, so the plain buttons' style sheets
 * follow the new colours.
 */
#include "UpdateOverlay.h"

#include "cloud/VersionInfo.h"
#include "platform/CardBackground.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int cardPadding = 28;
constexpr int cardSpacing = 16;
constexpr qreal cardRadius = 18;
constexpr int messageWidth = 360;
constexpr int symbolSize = 46;
constexpr int buttonIconSize = 16;

// Colours are written as #AARRGGBB so the border's alpha survives; the pressed background is the
// same colour darkened with darker(112).
QString buttonSheet(const QColor &background, const QColor &text, const QColor &border, int sidePadding)
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 7px;"
                          " padding: 5px %4px; min-height: 18px; }"
                          "QPushButton:pressed { background: %5; }")
        .arg(background.name(QColor::HexArgb), text.name(QColor::HexArgb), border.name(QColor::HexArgb))
        .arg(sidePadding)
        .arg(background.darker(112).name(QColor::HexArgb));
}

// Plain buttons get no colours here; callers add them to m_plainButtons so applyColours can style
// them now and after palette changes.
QPushButton *plainButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFont(textstyle::font(textstyle::Style::body));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A plain button's colours, from the palette it lies on.
void stylePlainButton(QPushButton *button, const QPalette &palette)
{
    // The border is the window text colour at 18% opacity, so it follows both light and dark
    // palettes.
    QColor border = palette.color(QPalette::WindowText);
    border.setAlphaF(0.18f);
    button->setStyleSheet(buttonSheet(palette.color(QPalette::Button), palette.color(QPalette::ButtonText), border, 14));
}

} // namespace

UpdateOverlay::UpdateOverlay(const UpdateInfo &info, std::function<void()> dismiss, const QColor &coral, QWidget *parent)
    : QWidget(parent)
    , m_info(info)
    , m_link(offeredLink(info))
    , m_dismiss(std::move(dismiss))
    , m_coral(coral)
    , m_openLink([](const QUrl &url) { QDesktopServices::openUrl(url); })
    , m_quit([] { QCoreApplication::quit(); })
{
    setObjectName(QStringLiteral("updateOverlay"));
    // The translucent backdrop is painted in paintEvent, so Qt must not fill the background first.
    setAttribute(Qt::WA_NoSystemBackground);

    m_card = new CardBackground(cardRadius, this);
    m_card->setObjectName(QStringLiteral("updateCard"));
    m_card->setFixedWidth(cardWidth);
    auto *shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setColor(QColor(0, 0, 0, int(0.35 * 255)));
    shadow->setBlurRadius(30);
    shadow->setOffset(0, 10);
    m_card->setGraphicsEffect(shadow);

    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    column->setSpacing(cardSpacing);

    auto *symbol = new QLabel(m_card);
    symbol->setObjectName(QStringLiteral("symbol"));
    symbol->setFixedSize(symbolSize, symbolSize);
    // A forced update shows a warning triangle, and an optional one a download arrow, both in the
    // coral colour.
    const QString symbolName
        = info.forced ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("arrow.down.circle.fill");
    symbol->setPixmap(symbolicons::symbolIcon(symbolName, coral, symbolSize).pixmap(symbolSize, symbolSize));
    column->addWidget(symbol, 0, Qt::AlignHCenter);

    auto *title = new QLabel(info.forced ? QStringLiteral("Update required") : QStringLiteral("Update available"), m_card);
    title->setObjectName(QStringLiteral("title"));
    QFont titleFont = textstyle::font(textstyle::Style::title2);
    titleFont.setBold(true);
    title->setFont(titleFont);
    column->addWidget(title, 0, Qt::AlignHCenter);

    auto *message = new QLabel(messageText(info), m_card);
    message->setObjectName(QStringLiteral("message"));
    message->setTextFormat(Qt::PlainText);
    message->setFont(textstyle::font(textstyle::Style::callout));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // As wide as the text needs, up to messageWidth; longer text wraps and the card grows.
    const QString shown = messageText(info);
    // Each explicit line is measured separately, because the widest one decides the width. A
    // longest line of 200 px gives 202; one of 500 px is clamped to 360 and wraps; an empty
    // message still gets width 1.
    int widest = 0;
    for (const QString &line : shown.split(QLatin1Char('\n')))
        widest = std::max(widest, message->fontMetrics().horizontalAdvance(line));
    message->setFixedWidth(std::clamp(widest + 2, 1, messageWidth));
    textstyle::setRole(message, textstyle::Role::secondary);
    column->addWidget(message, 0, Qt::AlignHCenter);

    auto *version = new QLabel(QStringLiteral("You're on ") + versioninfo::versionLabel(), m_card);
    version->setObjectName(QStringLiteral("version"));
    version->setTextFormat(Qt::PlainText);
    version->setFont(textstyle::font(textstyle::Style::caption2));
    textstyle::setRole(version, textstyle::Role::tertiary);
    column->addWidget(version, 0, Qt::AlignHCenter);

    auto *buttons = new QWidget(m_card);
    buttons->setObjectName(QStringLiteral("buttons"));
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(12);
    // The row reads Later, Download, Quit. An optional update shows Later plus Download when there
    // is a link; a forced one shows Download when there is a link, plus Quit. A forced update with
    // no https link leaves only Quit.
    if (!info.forced) {
        QPushButton *later = plainButton(QStringLiteral("Later"), QStringLiteral("later"), m_card);
        m_plainButtons.append(later);
        connect(later, &QPushButton::clicked, this, [this] { m_dismiss(); });
        row->addWidget(later);
    }
    if (m_link) {
        auto *download = new QPushButton(QStringLiteral("Download update"), m_card);
        download->setObjectName(QStringLiteral("download"));
        download->setFont(textstyle::font(textstyle::Style::body));
        download->setIcon(symbolicons::symbolIcon(QStringLiteral("arrow.down.app"), Qt::white, buttonIconSize));
        download->setIconSize(QSize(buttonIconSize, buttonIconSize));
        // 20 px of side padding against the plain buttons' 14, so the icon has room.
        download->setStyleSheet(buttonSheet(coral, Qt::white, coral.darker(115), 14 + 6));
        download->setCursor(Qt::PointingHandCursor);
        connect(download, &QPushButton::clicked, this, &UpdateOverlay::download);
        row->addWidget(download);
    }
    if (info.forced) {
        QPushButton *quit = plainButton(QStringLiteral("Quit"), QStringLiteral("quit"), m_card);
        m_plainButtons.append(quit);
        connect(quit, &QPushButton::clicked, this, [this] { m_quit(); });
        row->addWidget(quit);
    }
    column->addWidget(buttons, 0, Qt::AlignHCenter);
    // Runs after every plain button exists, so each one gets its colours.
    applyColours();

    // Without a parent the overlay keeps its default geometry. With one, it fills the parent now,
    // and the event filter keeps it filling the parent on later resizes.
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    placeCard();
}

std::optional<QUrl> UpdateOverlay::offeredLink(const UpdateInfo &info)
{
    if (!info.downloadURL)
        return std::nullopt;
    const QUrl &url = *info.downloadURL;
    // The scheme is compared case-insensitively, so "HTTPS" passes. An http link, an invalid URL
    // or a hostless URL gives no link, and so no Download button.
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString UpdateOverlay::messageText(const UpdateInfo &info)
{
    // A message that is present wins even when empty.
    if (info.message)
        return *info.message;
    return QStringLiteral("Version ") + info.latestVersion + QStringLiteral(" is available.");
}

void UpdateOverlay::applyColours()
{
    for (QPushButton *button : std::as_const(m_plainButtons))
        stylePlainButton(button, palette());
    textstyle::restyle(this);
}

void UpdateOverlay::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The desktop switched between light and dark.
    if (event->type() == QEvent::PaletteChange)
        applyColours();
}

void UpdateOverlay::download()
{
    // Reached only from the Download button, which exists only when m_link holds a value. A forced
    // card stays up after the link opens.
    m_openLink(*m_link);
    if (!m_info.forced)
        m_dismiss();
}

bool UpdateOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is passed on, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void UpdateOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCard();
}

void UpdateOverlay::placeCard()
{
    // The message may wrap, so the card's height depends on its fixed width.
    const int forWidth = m_card->heightForWidth(cardWidth);
    // heightForWidth gives -1 when the layout has no width-dependent height; the size hint's
    // height is then used.
    const int height = forWidth > 0 ? forWidth : m_card->sizeHint().height();
    // Centred: an overlay of 1280×800 with a card 300 high puts the card at (425, 250).
    m_card->setGeometry((width() - cardWidth) / 2, (this->height() - height) / 2, cardWidth, height);
}

void UpdateOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A darker backdrop for forced updates: alpha 158 against 102 for optional ones.
    p.fillRect(rect(), QColor(0, 0, 0, qRound((m_info.forced ? 0.62 : 0.4) * 255)));
}

void UpdateOverlay::mousePressEvent(QMouseEvent *event)
{
    // Presses inside the card that no control took land here too.
    m_pressOnBackdrop = !m_card->geometry().contains(event->position().toPoint());
    // Accepting the press makes this widget receive the matching release.
    event->accept();
}

void UpdateOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Both press and release must fall outside the card, so a drag that starts or ends on the card
    // does not dismiss.
    const bool onBackdrop = m_pressOnBackdrop && !m_card->geometry().contains(event->position().toPoint());
    m_pressOnBackdrop = false;
    // m_dismiss is the last step, because the owner removes this overlay in response.
    if (onBackdrop && !m_info.forced)
        m_dismiss();
}
