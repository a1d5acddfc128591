/*
 * Draws a sign-in gate over its parent: a gradient veil that swallows mouse and wheel input, with
 * a centred card on it. The card holds a two-segment mode picker, the form fields, the terms
 * block, the status lines and a submit button. buildCard() makes every widget once, and showMode()
 * shows or hides them for creating an account or for logging in. isValid() over form(), together
 * with the account object's busy state, decides whether submit can be pressed. The account
 * object's messages reach the status lines through showMessages(). placeCard() re-places the card
 * whenever the parent resizes, the gate shows or the card's layout changes, and Tab is kept inside
 * the card.
 */
#include "AuthGateView.h"

#include "AuthManager.h"
#include "GateSubmitButton.h"
#include "LegalView.h"
#include "TextTools.h"

#include "platform/CardBackground.h"
#include "platform/FocusRingCheckBox.h"
#include "platform/Fonts.h"
#include "platform/Palette.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Text sizes of the card, in device-independent pixels.
constexpr int bodySize = 13;
constexpr int captionSize = 11;
constexpr int caption2Size = 10;
constexpr int wordmarkSize = 30;
constexpr int statusSymbolSize = 12;

// The green of the info line's tick and text.
const QColor confirmGreen = QColor(40, 205, 65);

QFont sizedFont(int pixelSize)
{
    // Starts from the application font, so the family follows the desktop and only the size
    // changes.
    QFont f = QApplication::font();
    f.setPixelSize(pixelSize);
    return f;
}

// The window text colour at the given opacity. Fills and borders built from it read on both light
// and dark palettes.
QColor textColour(const QWidget *widget, float alpha)
{
    QColor c = widget->palette().color(QPalette::WindowText);
    c.setAlphaF(alpha);
    return c;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    // ButtonText is set too, so a button given this colour draws its text in it.
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

QLabel *plainLabel(const QString &text, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text, so a message from the account object is shown exactly as given and never read as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(sizedFont(pixelSize));
    return label;
}

// A button drawn as a link: text in the accent colour, no chrome; the
// keyboard focus underlines it.
QPushButton *linkButton(const QString &text, const QString &name, int pixelSize, const QColor &accent, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(sizedFont(pixelSize));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The pressed colour is the accent made darker by a factor of 130. Underlining on focus stands
    // in for a focus frame, which the flat button does not have.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0px; color: %1; }"
                                         "QPushButton:pressed { color: %2; }"
                                         "QPushButton:focus { text-decoration: underline; }")
                              .arg(accent.name(), accent.darker(130).name()));
    return button;
}

QWidget *row(QWidget *parent, int spacing, QHBoxLayout **layout)
{
    // Builds a row widget and hands back its layout through layout. The row has no margins, so its
    // contents line up with the card's column.
    auto *box = new QWidget(parent);
    *layout = new QHBoxLayout(box);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return box;
}

// The word "kestova" and an accent dot, in the heavy rounded face.
class Wordmark : public QWidget
{
public:
    Wordmark(const QColor &dotColour, QWidget *parent)
        : QWidget(parent)
        , m_dotColour(dotColour)
        , m_font(fonts::roundedFont(wordmarkSize, QFont::ExtraBold))
    {
        // A fixed size policy keeps the header centring the wordmark at its own size.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(m_font);
        // Room for the outline that makes the face heavier than it comes.
        return { int(std::ceil(metrics.horizontalAdvance(name() + dot()) + 2 * margin)),
            int(std::ceil(metrics.height() + 2 * margin)) };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFontMetricsF metrics(m_font);
        // The baseline sits margin plus ascent down, so the text's top is margin from the widget's
        // top. The dot follows at the word's advance, in its own colour.
        const QPointF baseline(margin, margin + metrics.ascent());
        fonts::drawText(p, baseline, name(), m_font, palette().color(QPalette::WindowText));
        fonts::drawText(p, baseline + QPointF(metrics.horizontalAdvance(name()), 0), dot(), m_font, m_dotColour);
    }

private:
    static QString name() { return QStringLiteral("kestova"); }
    static QString dot() { return QStringLiteral("."); }
    // The margin on every side, which both sizeHint() and paintEvent() use.
    static constexpr qreal margin = 2;

    QColor m_dotColour;
    QFont m_font;
};

// A status line: a symbol and a wrapping text, both in one colour.
QWidget *statusLine(const QString &name, const QString &symbol, const QColor &colour, QLabel **text, QWidget *parent)
{
    QHBoxLayout *layout = nullptr;
    QWidget *line = row(parent, 6, &layout);
    line->setObjectName(name);
    *text = plainLabel({}, captionSize, line);
    (*text)->setObjectName(QStringLiteral("text"));
    (*text)->setWordWrap(true);
    (*text)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColour(*text, colour);
    // The symbol sits on the first line of the text.
    auto *icon = new QLabel(line);
    icon->setObjectName(QStringLiteral("symbol"));
    // The symbol is drawn at the parent's pixel ratio, so it stays sharp on high-density screens.
    icon->setPixmap(symbolicons::symbolPixmap(symbol, colour, statusSymbolSize, parent->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    // The icon is one text line tall and aligned to the top, so it stays beside the first line
    // when the text wraps.
    icon->setFixedSize(statusSymbolSize, (*text)->fontMetrics().height());
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(*text, 1);
    // Hidden until showMessages() gives the line some text.
    line->hide();
    return line;
}

} // namespace

QString AuthGateView::modeLabel(Mode mode)
{
    switch (mode) {
    case Mode::signUp:
        return QStringLiteral("Create account");
    case Mode::logIn:
        return QStringLiteral("Log in");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

bool AuthGateView::isValid(const Form &form)
{
    // The address needs an @ and the password at least 6 characters, counted with
    // texttools::characterCount. For example, "ab@c" with "secret" passes for logging in.
    if (!form.email.contains(QLatin1Char('@')) || texttools::characterCount(form.password) < 6)
        return false;
    if (form.mode == Mode::logIn)
        return true;
    // Creating an account also needs a first and last name that are not empty after trimming
    // blanks and tabs, and the terms box ticked. The company may stay empty.
    return !texttools::trimBlanksAndTabs(form.firstName).isEmpty() && !texttools::trimBlanksAndTabs(form.lastName).isEmpty()
        && form.agreedToTerms;
}

AuthGateView::AuthGateView(AuthManager &auth, QWidget *parent)
    : QWidget(parent)
    , m_auth(auth)
{
    setObjectName(QStringLiteral("authGate"));
    // Qt does not clear the gate before painting, so the translucent gradient in paintEvent() lets
    // the parent show through.
    setAttribute(Qt::WA_NoSystemBackground);
    // Build first, then colour, mode, messages and submit state. Each later step uses widgets that
    // buildCard() made.
    buildCard();
    applyColours();
    showMode();
    showMessages();
    updateSubmit();

    // The button follows the account object's busy state, and the status lines follow its
    // messages.
    connect(&m_auth, &AuthManager::busyChanged, this, &AuthGateView::updateSubmit);
    connect(&m_auth, &AuthManager::messagesChanged, this, &AuthGateView::showMessages);

    // The gate covers the parent and follows its size through the event filter.
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    placeCard();
}

QLineEdit *AuthGateView::textField(const QString &placeholder, const QString &name)
{
    auto *field = new QLineEdit(m_card);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(placeholder);
    field->setFont(sizedFont(bodySize));
    field->setMinimumHeight(26);
    // Every keystroke in any field rechecks whether the form may be sent.
    connect(field, &QLineEdit::textChanged, this, &AuthGateView::updateSubmit);
    return field;
}

void AuthGateView::buildCard()
{
    // The card's face carries the shadow, so typing in the form does not
    // redraw the shadow.
    m_cardBackground = new CardBackground(cardRadius, this);
    m_cardBackground->setObjectName(QStringLiteral("cardBackground"));
    auto *shadow = new QGraphicsDropShadowEffect(m_cardBackground);
    // Black at 35%, blurred over 36 pixels and dropped 14 pixels down.
    shadow->setColor(QColor(0, 0, 0, qRound(0.35 * 255)));
    shadow->setBlurRadius(36);
    shadow->setOffset(0, 14);
    m_cardBackground->setGraphicsEffect(shadow);

    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("card"));
    // The filter sees the card's LayoutRequest, so any change in its contents re-places it.
    m_card->installEventFilter(this);
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    column->setSpacing(rowSpacing);

    // Header: the wordmark over one line of caption.
    auto *header = new QWidget(m_card);
    header->setObjectName(QStringLiteral("header"));
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(4);
    auto *wordmark = new Wordmark(palette::windowCoral(), header);
    wordmark->setObjectName(QStringLiteral("wordmark"));
    headerColumn->addWidget(wordmark, 0, Qt::AlignHCenter);
    QLabel *subtitle = plainLabel(QStringLiteral("Sign in to continue"), captionSize, header);
    subtitle->setObjectName(QStringLiteral("subtitle"));
    textstyle::setRole(subtitle, textstyle::Role::secondary);
    headerColumn->addWidget(subtitle, 0, Qt::AlignHCenter);
    column->addWidget(header);

    // The mode picker: two segments, one always chosen.
    auto *picker = new QFrame(m_card);
    picker->setObjectName(QStringLiteral("modePicker"));
    auto *pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(2, 2, 2, 2);
    pickerRow->setSpacing(2);
    auto *group = new QButtonGroup(picker);
    // Exclusive, so exactly one segment stays checked once showMode() has checked the first one.
    group->setExclusive(true);
    const auto segment = [&](Mode mode, const QString &name) {
        auto *b = new QPushButton(modeLabel(mode), picker);
        b->setObjectName(name);
        b->setCheckable(true);
        b->setFont(sizedFont(bodySize));
        b->setCursor(Qt::PointingHandCursor);
        group->addButton(b);
        pickerRow->addWidget(b, 1);
        // Only the segment being turned on acts. The one the group turns off is ignored, so each
        // switch calls setMode once.
        connect(b, &QPushButton::toggled, this, [this, mode](bool on) {
            if (on)
                setMode(mode);
        });
        return b;
    };
    m_signUpSegment = segment(Mode::signUp, QStringLiteral("signUpSegment"));
    m_logInSegment = segment(Mode::logIn, QStringLiteral("logInSegment"));
    m_picker = picker;
    column->addWidget(picker);

    // The names, then the company: creating an account only.
    QHBoxLayout *nameLayout = nullptr;
    m_nameRow = row(m_card, 8, &nameLayout);
    m_nameRow->setObjectName(QStringLiteral("nameRow"));
    m_firstName = textField(QStringLiteral("First name"), QStringLiteral("firstName"));
    m_lastName = textField(QStringLiteral("Last name"), QStringLiteral("lastName"));
    nameLayout->addWidget(m_firstName, 1);
    nameLayout->addWidget(m_lastName, 1);
    column->addWidget(m_nameRow);
    m_company = textField(QStringLiteral("Company"), QStringLiteral("company"));
    column->addWidget(m_company);

    m_email = textField(QStringLiteral("Email"), QStringLiteral("email"));
    // Hints for input methods: address characters, and no capital added at the start.
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    column->addWidget(m_email);

    m_password = textField(QStringLiteral("Password"), QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    // Return in the password field sends only when the button would take a click.
    connect(m_password, &QLineEdit::returnPressed, this, &AuthGateView::submitIfEnabled);
    column->addWidget(m_password);

    // Logging in only: the reset link at the right end.
    QHBoxLayout *forgotLayout = nullptr;
    m_forgotRow = row(m_card, 0, &forgotLayout);
    m_forgotRow->setObjectName(QStringLiteral("forgotRow"));
    QPushButton *forgot = linkButton(
        QStringLiteral("Forgot password?"), QStringLiteral("forgotPassword"), captionSize, palette::windowCoral(), m_forgotRow);
    connect(forgot, &QPushButton::clicked, this, &AuthGateView::forgotPassword);
    forgotLayout->addStretch(1);
    forgotLayout->addWidget(forgot);
    column->addWidget(m_forgotRow);

    // Creating an account only: the terms box and the two documents.
    m_termsBlock = new QWidget(m_card);
    m_termsBlock->setObjectName(QStringLiteral("terms"));
    auto *termsColumn = new QVBoxLayout(m_termsBlock);
    termsColumn->setContentsMargins(0, 0, 0, 0);
    termsColumn->setSpacing(6);
    QHBoxLayout *agreeLayout = nullptr;
    QWidget *agreeRow = row(m_termsBlock, 8, &agreeLayout);
    m_agreedToTerms = new FocusRingCheckBox(agreeRow);
    m_agreedToTerms->setObjectName(QStringLiteral("agreedToTerms"));
    // The box has no text of its own, so this name describes it for assistive tools.
    m_agreedToTerms->setAccessibleName(QStringLiteral("I agree to the Terms of Use and Privacy Policy."));
    connect(m_agreedToTerms, &QCheckBox::toggled, this, &AuthGateView::updateSubmit);
    agreeLayout->addWidget(m_agreedToTerms, 0, Qt::AlignTop);
    const QString accent = palette::windowCoral().name();
    auto *sentence = new QLabel(QStringLiteral("I agree to the <span style=\"color:%1\">Terms of Use</span> and "
                                               "<span style=\"color:%1\">Privacy Policy</span>.")
                                    .arg(accent),
        agreeRow);
    sentence->setObjectName(QStringLiteral("termsSentence"));
    sentence->setTextFormat(Qt::RichText);
    // The coloured spans only tint the words. The documents open from the read links below.
    sentence->setTextInteractionFlags(Qt::NoTextInteraction);
    sentence->setFont(sizedFont(captionSize));
    sentence->setWordWrap(true);
    // Level with the box inside the room its focus ring keeps around it.
    sentence->setContentsMargins(0, FocusRingCheckBox::ringRoom, 0, 0);
    agreeLayout->addWidget(sentence, 1, Qt::AlignTop);
    termsColumn->addWidget(agreeRow);
    QHBoxLayout *readLayout = nullptr;
    QWidget *readRow = row(m_termsBlock, 14, &readLayout);
    QPushButton *readTerms = linkButton(
        QStringLiteral("Read Terms of Use"), QStringLiteral("readTerms"), caption2Size, palette::windowCoral(), readRow);
    QPushButton *readPrivacy = linkButton(
        QStringLiteral("Read Privacy Policy"), QStringLiteral("readPrivacy"), caption2Size, palette::windowCoral(), readRow);
    // Each link opens its document in the legal sheet.
    connect(readTerms, &QPushButton::clicked, this, [this] { showLegal(LegalDoc::terms); });
    connect(readPrivacy, &QPushButton::clicked, this, [this] { showLegal(LegalDoc::privacy); });
    readLayout->addWidget(readTerms);
    readLayout->addWidget(readPrivacy);
    readLayout->addStretch(1);
    termsColumn->addWidget(readRow);
    column->addWidget(m_termsBlock);

    // The account's messages; each line only while its text is set.
    m_errorLine = statusLine(
        QStringLiteral("errorLine"), QStringLiteral("exclamationmark.triangle.fill"), palette::red(), &m_errorText, m_card);
    column->addWidget(m_errorLine);
    m_infoLine
        = statusLine(QStringLiteral("infoLine"), QStringLiteral("checkmark.circle.fill"), confirmGreen, &m_infoText, m_card);
    column->addWidget(m_infoLine);

    m_submit = new GateSubmitButton(palette::windowCoral(), m_card);
    m_submit->setObjectName(QStringLiteral("submit"));
    connect(m_submit, &QAbstractButton::clicked, this, &AuthGateView::submit);
    column->addWidget(m_submit);

    m_caption = plainLabel({}, caption2Size, m_card);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setAlignment(Qt::AlignHCenter);
    m_caption->setWordWrap(true);
    textstyle::setRole(m_caption, textstyle::Role::tertiary);
    column->addWidget(m_caption);

    // Tab follows the form from top to bottom.
    const QList<QWidget *> order = { m_signUpSegment, m_logInSegment, m_firstName, m_lastName, m_company, m_email, m_password,
        forgot, m_agreedToTerms, readTerms, readPrivacy, m_submit };
    // Chains each widget to the next. Widgets hidden by the mode stay in the chain, and
    // focusNextPrevChild() skips them.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void AuthGateView::applyColours()
{
    // Everything here derives from the palette, so it is done again when the
    // desktop switches between light and dark.
    m_picker->setStyleSheet(QStringLiteral(
        "QFrame#modePicker { background: %1; border-radius: 7px; }"
        "QPushButton { border: 1px solid transparent; border-radius: 5px; padding: 3px 8px; color: %2; background: transparent; }"
        "QPushButton:checked { background: %3; border-color: %4; }"
        "QPushButton:focus { border-color: %5; }")
                                .arg(textColour(this, 0.07f).name(QColor::HexArgb), textColour(this, 0.85f).name(QColor::HexArgb),
                                    palette().color(QPalette::Base).name(), textColour(this, 0.12f).name(QColor::HexArgb),
                                    palette().color(QPalette::Highlight).name()));
    // On focus the border widens to 2 pixels and the padding shrinks by 1, so the text does not
    // move.
    const QString fieldSheet
        = QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 5px; padding: 2px 6px; }"
                         "QLineEdit:focus { border: 2px solid %4; padding: 1px 5px; }")
              .arg(palette().color(QPalette::Base).name(), palette().color(QPalette::Text).name(),
                  textColour(this, 0.22f).name(QColor::HexArgb), palette().color(QPalette::Highlight).name());
    // The five fields share one sheet.
    for (QLineEdit *field : { m_firstName, m_lastName, m_company, m_email, m_password })
        field->setStyleSheet(fieldSheet);
    textstyle::restyle(this);
}

void AuthGateView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only palette changes rebuild the colours.
    if (event->type() == QEvent::PaletteChange)
        applyColours();
}

void AuthGateView::setMode(Mode mode)
{
    // Choosing the mode already shown does nothing, so its messages stay.
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Messages from the mode being left are cleared.
    m_auth.clearMessages();
    showMode();
    updateSubmit();
}

void AuthGateView::showMode()
{
    const bool signUp = m_mode == Mode::signUp;
    QAbstractButton *chosen = signUp ? m_signUpSegment : m_logInSegment;
    QAbstractButton *other = signUp ? m_logInSegment : m_signUpSegment;
    // At construction no segment is checked yet, and checking one here sets the first state. Its
    // toggled handler calls setMode with the same mode, which returns at once.
    chosen->setChecked(true);
    // The picker is one Tab stop: its chosen segment.
    chosen->setFocusPolicy(Qt::StrongFocus);
    // The unchosen segment still takes a click but is skipped by Tab.
    other->setFocusPolicy(Qt::ClickFocus);
    m_nameRow->setVisible(signUp);
    m_company->setVisible(signUp);
    m_forgotRow->setVisible(!signUp);
    m_termsBlock->setVisible(signUp);
    m_submit->setText(modeLabel(m_mode));
    m_caption->setText(signUp ? QStringLiteral("Free during beta. Your account syncs your settings across your Macs.")
                              : QStringLiteral("Use the account you created on another computer."));
    relayout();
}

void AuthGateView::showMessages()
{
    const auto &error = m_auth.errorMessage();
    const auto &info = m_auth.infoMessage();
    // A missing message shows as empty text, with its line hidden.
    m_errorText->setText(error.value_or(QString()));
    m_errorLine->setVisible(error.has_value());
    m_infoText->setText(info.value_or(QString()));
    m_infoLine->setVisible(info.has_value());
    relayout();
}

void AuthGateView::relayout()
{
    // Rows come and go: fit the card at once rather than a frame later.
    m_card->layout()->invalidate();
    placeCard();
}

AuthGateView::Form AuthGateView::form() const
{
    // The fields as typed, untrimmed. isValid() trims the names itself.
    return Form { m_mode, m_firstName->text(), m_lastName->text(), m_email->text(), m_company->text(), m_password->text(),
        m_agreedToTerms->isChecked() };
}

void AuthGateView::updateSubmit()
{
    const bool valid = isValid();
    // Dimmed shows the form is not ready. While the account object is busy, the button shows it
    // and takes no clicks even with a valid form.
    m_submit->setDimmed(!valid);
    m_submit->setBusy(m_auth.busy());
    m_submit->setEnabled(valid && !m_auth.busy());
}

void AuthGateView::submit()
{
    if (m_mode == Mode::logIn) {
        // The address is trimmed of blanks and tabs; the password is sent exactly as typed.
        m_auth.signIn(texttools::trimBlanksAndTabs(m_email->text()), m_password->text());
        return;
    }
    // Names, address and company are trimmed alike, and the password is again sent as typed.
    m_auth.signUp(texttools::trimBlanksAndTabs(m_firstName->text()), texttools::trimBlanksAndTabs(m_lastName->text()),
        texttools::trimBlanksAndTabs(m_email->text()), texttools::trimBlanksAndTabs(m_company->text()), m_password->text());
}

void AuthGateView::submitIfEnabled()
{
    // Return can come while the form is invalid or busy, so the button's enabled state decides.
    if (m_submit->isEnabled())
        submit();
}

void AuthGateView::forgotPassword()
{
    // The account object trims the address and checks it.
    m_auth.resetPassword(m_email->text());
}

void AuthGateView::showLegal(LegalDoc doc)
{
    // While a sheet is recorded, another link click does nothing.
    if (m_legalSheet)
        return;
    auto *sheet = new LegalView(
        doc,
        [this, guard = QPointer<AuthGateView>(this)] {
            if (guard)
                m_showingLegal.reset();
        },
        window());
    m_showingLegal = doc;
    m_legalSheet = sheet;
    // The sheet deletes itself when closed.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

int AuthGateView::statusLinesHeight() const
{
    // The height the visible status lines add to the card, each with one row spacing. Wrapping
    // text is measured at the content width.
    int total = 0;
    for (const QWidget *line : { m_errorLine, m_infoLine }) {
        if (!line->isVisibleTo(m_card))
            continue;
        total += (line->hasHeightForWidth() ? line->heightForWidth(contentWidth) : line->sizeHint().height()) + rowSpacing;
    }
    return total;
}

void AuthGateView::placeCard()
{
    // Wrapping lines make the card's height depend on its fixed width.
    const int forWidth = m_card->layout()->hasHeightForWidth() ? m_card->layout()->heightForWidth(cardWidth) : -1;
    // A height of zero or less from heightForWidth means it is unusable, and the size hint is used
    // instead.
    const int height = forWidth > 0 ? forWidth : m_card->sizeHint().height();
    // Centred without its status lines, so an error or info line grows the
    // card downwards and the controls above stay where the pointer is; it
    // moves up only where the gate would cut it off.
    const int centredTop = (this->height() - (height - statusLinesHeight())) / 2;
    // Take a gate 520 tall and a card 500 tall with a 40-pixel error line. centredTop is (520 -
    // 460) / 2 = 30, but the card must end by 520, so the top becomes 20. A gate shorter than the
    // card pins the top at 0.
    const int top = std::max(0, std::min(centredTop, this->height() - height));
    // Centred horizontally at the fixed card width.
    const QRect r((width() - cardWidth) / 2, top, cardWidth, height);
    m_card->setGeometry(r);
    // The background gets the same rectangle, so the shadowed face stays under the controls.
    m_cardBackground->setGeometry(r);
}

bool AuthGateView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    else if (watched == m_card && event->type() == QEvent::LayoutRequest)
        placeCard();
    // Events pass on unchanged; the filter only reacts to them.
    return QWidget::eventFilter(watched, event);
}

bool AuthGateView::focusNextPrevChild(bool next)
{
    // Tab goes round the card's controls and never to what lies underneath.
    QWidget *start = QApplication::focusWidget();
    // With focus outside the gate, the search starts at the gate itself.
    if (!start || !isAncestorOf(start))
        start = this;
    QWidget *w = start;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        // Only shown, enabled widgets inside the gate that accept Tab qualify. Fields hidden by
        // the mode and the unchosen segment are passed over.
        if (w != this && isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w != start);
    // A full turn of the chain found nothing to focus.
    return false;
}

void AuthGateView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCard();
}

void AuthGateView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeCard();
    // Focus is placed once, on the first show: the first name when creating an account, else the
    // address.
    if (!m_focusPlaced) {
        m_focusPlaced = true;
        (m_mode == Mode::signUp ? m_firstName : m_email)->setFocus(Qt::OtherFocusReason);
    }
}

void AuthGateView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A vertical veil from the accent at 22% at the top to black at 55% at the bottom.
    QLinearGradient gradient(0, 0, 0, height());
    QColor top = palette::windowCoral();
    top.setAlphaF(0.22f);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, QColor(0, 0, 0, qRound(0.55 * 255)));
    p.fillRect(rect(), gradient);
}

// Clicks and scrolling stop here: nothing under the gate can be used.
void AuthGateView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void AuthGateView::mouseReleaseEvent(QMouseEvent *event)
{
    // Releases are taken too, so no half of a click reaches the widgets beneath.
    event->accept();
}

void AuthGateView::wheelEvent(QWheelEvent *event)
{
    event->accept();
}
