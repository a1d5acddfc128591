/*
 * Shows a preview of the order folder as a coral-tinted rounded card. The card has a header with
 * the folder name and a "preview" capsule, then the parent path elided in the middle, then one row
 * per makeplan::PreviewLine. setPreview turns the lines into display strings first and rebuilds
 * the rows only when those strings differ from the last ones, so repeated calls with an unchanged
 * plan leave the row widgets alone. folderName, parentPath and lineTexts read back what is shown,
 * and paintEvent draws the card's face behind the child widgets.
 */
#include "MakePreviewCard.h"

#include "CapsuleLabel.h"
#include "ElidedLabel.h"
#include "MakeStyle.h"
#include "MakeTexts.h"

#include "platform/DeleteWhenIdle.h"
#include "platform/Palette.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Caption2 at medium weight, shared by the header's "preview" capsule and each row's count pill.
QFont mediumCaption2()
{
    QFont font = textstyle::font(textstyle::Style::caption2);
    font.setWeight(QFont::Medium);
    return font;
}

// A label ending in a slash is a folder whatever its count; otherwise a counted line is a group of
// images and an uncounted one a single file. For example "Yes/" with 3 gives "folder", and "Jane
// Order.pdf" with no count gives "doc".
QString lineSymbol(const makeplan::PreviewLine &line)
{
    if (line.label.endsWith(QLatin1Char('/')))
        return QStringLiteral("folder");
    return line.count ? QStringLiteral("photo") : QStringLiteral("doc");
}

} // namespace

MakePreviewCard::MakePreviewCard(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("makePreviewCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(13, 13, 13, 13);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(7);
    auto *icon = new QLabel(this);
    icon->setPixmap(symbolPixmap(QStringLiteral("folder.fill"), palette::coral(), 15, devicePixelRatioF()));
    header->addWidget(icon);
    QFont nameFont = textstyle::font(textstyle::Style::callout);
    nameFont.setWeight(QFont::DemiBold);
    m_name = new QLabel(this);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(nameFont);
    header->addWidget(m_name);
    header->addStretch(1);
    auto *tag = new CapsuleLabel(mediumCaption2(), 7, 2, this);
    tag->setText(QStringLiteral("preview"));
    tag->setColours(textstyle::tertiary(this), textstyle::quaternary(this));
    header->addWidget(tag);
    column->addLayout(header);

    // Middle elision keeps both the start of a long parent path and its last folder visible.
    m_parent = new ElidedLabel(Qt::ElideMiddle, this);
    m_parent->setFont(textstyle::font(textstyle::Style::caption2));
    textstyle::setTextColour(m_parent, textstyle::tertiary(this));
    column->addWidget(m_parent);

    m_lines = new QVBoxLayout;
    m_lines->setSpacing(5);
    // The left margin of 4 indents the rows slightly under the header.
    m_lines->setContentsMargins(4, 0, 0, 0);
    column->addLayout(m_lines);
}

void MakePreviewCard::setPreview(
    const QString &folderName, const QString &parentPath, const std::vector<makeplan::PreviewLine> &lines)
{
    m_name->setText(folderName);
    m_parent->setText(parentPath);
    // A counted line becomes its label, a middle dot and the file count, which are the same parts
    // the row shows as label and pill.
    QStringList texts;
    for (const makeplan::PreviewLine &line : lines)
        texts.append(line.count ? line.label + QStringLiteral(" · ") + maketexts::fileCount(*line.count) : line.label);
    // An empty plan records the placeholder text, so lineTexts matches what is shown and a second
    // empty plan compares equal and skips the rebuild.
    if (lines.empty())
        texts.append(QStringLiteral("Nothing selected to copy."));
    // The name and parent path are already set above, so they update even when the rows are left
    // as they are.
    if (texts == m_lineTexts)
        return;
    m_lineTexts = texts;

    // The preview follows every option the user ticks, from inside that tick.
    emptyLayoutWhenIdle(m_lines);
    if (lines.empty()) {
        QLabel *nothing = textstyle::plainLabel(QStringLiteral("Nothing selected to copy."), textstyle::Style::caption, this);
        textstyle::setTextColour(nothing, textstyle::tertiary(this));
        m_lines->addWidget(nothing);
        return;
    }
    // Row symbols use coral at 80 % opacity, lighter than the header's full-coral folder icon.
    QColor symbolColour = palette::coral();
    symbolColour.setAlphaF(0.8f);
    for (const makeplan::PreviewLine &line : lines) {
        auto *row = new QHBoxLayout;
        row->setSpacing(7);
        auto *icon = new QLabel(this);
        // A fixed icon width keeps the labels of all rows starting at the same x.
        icon->setFixedWidth(14);
        icon->setPixmap(symbolPixmap(lineSymbol(line), symbolColour, 11, devicePixelRatioF()));
        row->addWidget(icon);
        QLabel *label = textstyle::plainLabel(line.label, textstyle::Style::caption, this);
        textstyle::setTextColour(label, textstyle::secondary(this));
        row->addWidget(label);
        // Only counted lines get a pill, with the same count text that went into m_lineTexts.
        if (line.count) {
            auto *pill = new CapsuleLabel(mediumCaption2(), 6, 1, this);
            pill->setText(maketexts::fileCount(*line.count));
            pill->setColours(textstyle::tertiary(this), textstyle::quaternary(this));
            row->addWidget(pill);
        }
        row->addStretch(1);
        m_lines->addLayout(row);
    }
}

QString MakePreviewCard::folderName() const
{
    return m_name->text();
}

QString MakePreviewCard::parentPath() const
{
    return m_parent->text();
}

QStringList MakePreviewCard::lineTexts() const
{
    return m_lineTexts;
}

void MakePreviewCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette::coral();
    fill.setAlphaF(0.06f);
    QColor edge = palette::coral();
    edge.setAlphaF(0.18f);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    // Insetting by half a pixel centres the 1-pixel pen on whole pixels inside the widget. The
    // fill is coral at 6 % and the edge coral at 18 %.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10.5, 10.5);
}
