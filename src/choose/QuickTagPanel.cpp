/*
 * Builds the quick-tag overlay: a widget that covers its parent, paints a translucent black wash
 * and centres a rounded Card holding a headline, a count line, a name field and Cancel and Tag
 * buttons. Both public ways in go through one private constructor that differs only in the count
 * text, the dim level and the card outline. The panel reports through applied and cancelled and
 * does not close itself; its owner calls dismiss. It watches its parent's resize events so it
 * keeps covering it with the card centred.
 */
#include "QuickTagPanel.h"

#include "QuickTag.h"

#include "platform/DeleteWhenIdle.h"
#include "platform/ShellStyle.h"
#include "platform/TextStyle.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The card: window background, radius 14, a faint outline when asked for.
class Card : public QWidget
{
public:
    Card(bool outline, QWidget *parent)
        : QWidget(parent)
        , m_outline(outline)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1-pixel outline on pixel centres, so the stroke is not
        // half cut off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_outline)
            p.setPen(QPen(shellstyle::withAlpha(textstyle::primary(this), 0.08), 1));
        else
            p.setPen(Qt::NoPen);
        p.setBrush(palette().color(QPalette::Window));
        p.drawRoundedRect(r, 14, 14);
    }

private:
    const bool m_outline;
};

} // namespace

QuickTagPanel::QuickTagPanel(qsizetype selectionCount, QWidget *parent)
    : QuickTagPanel(quicktag::countLine(selectionCount), 0.4, true, parent)
{
}

QuickTagPanel *QuickTagPanel::fullScreen(const QString &countLine, QWidget *parent)
{
    return new QuickTagPanel(countLine, 0.45, false, parent);
}

QuickTagPanel::QuickTagPanel(const QString &countLine, double dim, bool outline, QWidget *parent)
    : QWidget(parent)
    , m_dim(dim)
{
    setObjectName(QStringLiteral("quickTagPanel"));
    // parent must not be null, as it is used at once; this sets the first geometry and eventFilter
    // keeps it in step afterwards.
    setGeometry(parent->rect());
    parent->installEventFilter(this);

    m_card = new Card(outline, this);
    m_card->setFixedWidth(cardWidth);
    auto *shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setColor(QColor(0, 0, 0, 84));
    shadow->setBlurRadius(48);
    shadow->setOffset(0, 8);
    m_card->setGraphicsEffect(shadow);

    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(
        textstyle::plainLabel(QStringLiteral("Tag the selected photographs as…"), textstyle::Style::headline, m_card));
    QLabel *count = textstyle::plainLabel(countLine, textstyle::Style::caption, m_card);
    textstyle::setTextColour(count, textstyle::secondary(count));
    column->addWidget(count);
    m_field = new QLineEdit(m_card);
    m_field->setObjectName(QStringLiteral("quickTagField"));
    m_field->setPlaceholderText(QStringLiteral("Tag name"));
    column->addWidget(m_field);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), m_card);
    m_tag = new QPushButton(QStringLiteral("Tag"), m_card);
    m_tag->setObjectName(QStringLiteral("quickTagButton"));
    m_tag->setDefault(true);
    // Tag stays disabled until the trimmed text is non-empty, as the textChanged handler below
    // checks.
    m_tag->setEnabled(false);
    buttons->addWidget(cancel);
    buttons->addWidget(m_tag);
    column->addLayout(buttons);

    connect(m_field, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_tag->setEnabled(!quicktag::name(text).isEmpty()); });
    // Return in the field closes the panel also with an empty name.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { emit applied(m_field->text()); });
    // Both Return and Tag emit the raw text; trimming and matching are left to the handler of
    // applied.
    connect(m_tag, &QPushButton::clicked, this, [this] { emit applied(m_field->text()); });
    connect(cancel, &QPushButton::clicked, this, &QuickTagPanel::cancelled);

    // The card is sized to its layout first, otherwise the centring would use its default size.
    m_card->adjustSize();
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
    show();
    raise();
    m_field->setFocus();
}

bool QuickTagPanel::dismiss(QPointer<QuickTagPanel> &panel)
{
    if (!panel)
        return false;
    // The caller's pointer is cleared at once, so a second dismiss on it returns false.
    deletewhenidle::deleteWhenIdle(panel);
    panel = nullptr;
    return true;
}

void QuickTagPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgbF(0, 0, 0, float(m_dim)));
}

void QuickTagPanel::mousePressEvent(QMouseEvent *event)
{
    // The press is accepted so it does not propagate to the parent, and it cancels the panel.
    event->accept();
    emit cancelled();
}

void QuickTagPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        emit cancelled();
        return;
    }
    // Any other key gets the default handling, which passes it on to the parent.
    QWidget::keyPressEvent(event);
}

bool QuickTagPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only the parent's resizes matter here; the event is still passed on so the parent handles it
    // as usual.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
    }
    return QWidget::eventFilter(watched, event);
}
