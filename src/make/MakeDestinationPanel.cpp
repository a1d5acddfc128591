/*
 * Builds the destination content: a toggle for making the order folder inside the source folder, a
 * row with the chosen destination and a Choose button that hides while the toggle is on, the
 * folder-name template and label fields, a popup tip on the date format, and the preview card of
 * the order folder. Edits go to the controller as settings changes, except Choose, which calls
 * chooseDestination directly. refresh reads the settings back and updates the preview, blocking
 * signals or skipping unchanged text so that showing a value neither sends it back nor moves the
 * cursor. The tip counts as shown exactly while its popup is visible.
 */
#include "MakeDestinationPanel.h"

#include "ElidedLabel.h"
#include "MakeController.h"
#include "MakePreviewCard.h"
#include "MakeStyle.h"

#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sets the field's text unless it already shows it, so typing keeps its cursor.
void showText(QLineEdit *field, const QString &text)
{
    // Returning here keeps the cursor where the user is typing, since refresh runs after each edit
    // is saved and would otherwise reset the same text.
    if (field->text() == text)
        return;
    const QSignalBlocker blocker(field);
    field->setText(text);
}

// Closing the popup is reported, so the section's tip flag follows it.
class TipPopover : public QFrame
{
public:
    // The Qt::Popup flag makes the frame close when the user clicks outside it; that close also
    // runs hideEvent.
    TipPopover(std::function<void()> onHide, QWidget *parent)
        : QFrame(parent, Qt::Popup)
        , m_onHide(std::move(onHide))
    {
    }

protected:
    // Every hide, whether asked for by setShowDateTip(false) or caused by a click outside, calls
    // onHide after the base handling.
    void hideEvent(QHideEvent *event) override
    {
        QFrame::hideEvent(event);
        m_onHide();
    }

private:
    std::function<void()> m_onHide;
};

} // namespace

MakeDestinationPanel::MakeDestinationPanel(MakeController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_sameAsSource = new QCheckBox(QStringLiteral("Inside the source folder"), this);
    m_sameAsSource->setObjectName(QStringLiteral("sameAsSourceBox"));
    column->addWidget(m_sameAsSource);
    // Only the setting changes here; the destination row's visibility follows at the next refresh.
    connect(m_sameAsSource, &QCheckBox::toggled, this,
        [this](bool on) { m_controller.editSettings([on](AppSettings &s) { s.makeDestSameAsSource = on; }); });

    m_destinationRow = new QWidget(this);
    m_destinationRow->setObjectName(QStringLiteral("destinationRow"));
    auto *row = new QHBoxLayout(m_destinationRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *folderIcon = new QLabel(m_destinationRow);
    folderIcon->setPixmap(
        symbolicons::symbolPixmap(QStringLiteral("folder"), textstyle::secondary(this), 16, devicePixelRatioF()));
    row->addWidget(folderIcon);
    // Eliding in the middle keeps both the start and the end of a long path visible.
    m_destination = new ElidedLabel(Qt::ElideMiddle, m_destinationRow);
    m_destination->setObjectName(QStringLiteral("destinationLabel"));
    m_destination->setFont(textstyle::font(textstyle::Style::callout));
    row->addWidget(m_destination, 1);
    m_choose = new QPushButton(QStringLiteral("Choose…"), m_destinationRow);
    row->addWidget(m_choose);
    column->addWidget(m_destinationRow);
    // The panel does nothing with the chosen folder itself; the new path reaches the label through
    // refresh.
    connect(m_choose, &QPushButton::clicked, &controller, &MakeController::chooseDestination);

    column->addWidget(makestyle::divider(this));

    auto *nameBlock = new QVBoxLayout;
    nameBlock->setSpacing(4);
    nameBlock->addWidget(
        makestyle::label(QStringLiteral("Folder name"), textstyle::Style::caption, textstyle::secondary(this), this));
    auto *fields = new QHBoxLayout;
    fields->setSpacing(8);
    m_template = new QLineEdit(this);
    m_template->setObjectName(QStringLiteral("templateField"));
    m_template->setPlaceholderText(QStringLiteral("{customer} {label}"));
    m_template->setAccessibleName(QStringLiteral("Folder name"));
    fields->addWidget(m_template, 1);
    fields->addWidget(makestyle::label(QStringLiteral("Label"), textstyle::Style::caption, textstyle::secondary(this), this));
    m_label = new QLineEdit(this);
    m_label->setPlaceholderText(QStringLiteral("Order"));
    m_label->setAccessibleName(QStringLiteral("Label"));
    m_label->setFixedWidth(110);
    fields->addWidget(m_label);
    nameBlock->addLayout(fields);
    // textEdited fires only for the user's typing, not for setText, so refresh showing the
    // settings does not write them back.
    connect(m_template, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_controller.editSettings([&text](AppSettings &s) { s.makeFolderTemplate = text; }); });
    connect(m_label, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_controller.editSettings([&text](AppSettings &s) { s.makeLabel = text; }); });

    auto *tags = new QHBoxLayout;
    tags->setSpacing(4);
    tags->addWidget(makestyle::label(QStringLiteral("Merge tags: {date} · {customer} · {label}"), textstyle::Style::caption2,
        textstyle::tertiary(this), this));
    m_tipButton = new QToolButton(this);
    m_tipButton->setObjectName(QStringLiteral("tipButton"));
    m_tipButton->setAutoRaise(true);
    m_tipButton->setIcon(symbolicons::symbolIcon(QStringLiteral("info.circle"), textstyle::secondary(this), 12));
    m_tipButton->setIconSize(QSize(12, 12));
    m_tipButton->setToolTip(QStringLiteral("Custom date format"));
    tags->addWidget(m_tipButton);
    tags->addStretch(1);
    nameBlock->addLayout(tags);
    column->addLayout(nameBlock);
    // The button turns the tip on or off from its current visibility.
    connect(m_tipButton, &QToolButton::clicked, this, [this] { setShowDateTip(!showDateTip()); });
    // The tip is built once, hidden, and is only moved and shown by setShowDateTip.
    m_tip = makeTip();

    m_preview = new MakePreviewCard(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    column->addWidget(m_preview);
    refresh();
}

QFrame *MakeDestinationPanel::makeTip()
{
    // When the popup goes, the button loses its pressed look.
    auto *tip = new TipPopover([this] { m_tipButton->setDown(false); }, this);
    tip->setObjectName(QStringLiteral("makeDateTip"));
    tip->setFrameShape(QFrame::StyledPanel);
    // 240 for the text plus the 12-point margins on both sides.
    tip->setFixedWidth(240 + 24);
    auto *column = new QVBoxLayout(tip);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    QFont heading = textstyle::font(textstyle::Style::subheadline);
    heading.setWeight(QFont::DemiBold);
    QLabel *title = textstyle::plainLabel(QStringLiteral("Custom date format"), textstyle::Style::subheadline, tip);
    title->setFont(heading);
    column->addWidget(title);
    column->addWidget(makestyle::label(
        QStringLiteral("Set a date format inline, e.g."), textstyle::Style::caption, textstyle::secondary(this), tip));
    QLabel *example = textstyle::plainLabel(QStringLiteral("{date:dd-MM-yyyy}"), textstyle::Style::caption, tip);
    example->setFont(makestyle::monospacedFont(10));
    column->addWidget(example);
    QLabel *hint
        = makestyle::label(QStringLiteral("Any standard date pattern works (dd, MM, yyyy, MMM…). Plain {date} uses yyyy-MM-dd."),
            textstyle::Style::caption2, textstyle::tertiary(this), tip);
    hint->setWordWrap(true);
    column->addWidget(hint);
    return tip;
}

bool MakeDestinationPanel::showDateTip() const
{
    // No separate flag is kept; the popup's visibility is the state.
    return m_tip->isVisible();
}

void MakeDestinationPanel::setShowDateTip(bool show)
{
    // Asking for the state it already has does nothing, so the popup is not moved while open.
    if (show == showDateTip())
        return;
    if (!show) {
        m_tip->hide();
        return;
    }
    // adjustSize comes first so the centring below uses the tip's laid-out size.
    m_tip->adjustSize();
    // The tip is centred under the button, 4 points below its bottom edge: with a 24-wide button
    // and the 264-wide tip, x is 12 − 132 = −120 relative to the button.
    const QPoint below
        = m_tipButton->mapToGlobal(QPoint(m_tipButton->width() / 2 - m_tip->width() / 2, m_tipButton->height() + 4));
    m_tip->move(below);
    m_tip->show();
}

void MakeDestinationPanel::refresh()
{
    const AppSettings &settings = m_controller.settings();
    {
        const QSignalBlocker blocker(m_sameAsSource);
        m_sameAsSource->setChecked(settings.makeDestSameAsSource);
    }
    // The chosen-destination row is hidden while the order folder goes inside the source folder.
    m_destinationRow->setVisible(!settings.makeDestSameAsSource);
    const bool hasPath = settings.makeDestinationPath.has_value();
    // With no path the label shows a placeholder in the secondary colour instead of the primary
    // one.
    m_destination->setText(hasPath ? *settings.makeDestinationPath : QStringLiteral("No destination chosen"));
    textstyle::setTextColour(m_destination, hasPath ? textstyle::primary(this) : textstyle::secondary(this));
    showText(m_template, settings.makeFolderTemplate);
    showText(m_label, settings.makeLabel);

    // The preview shows only when an order folder path can be computed; it is given the folder's
    // name and the folder that will hold it, so "/Shoots/Jones Order" gives "/Shoots".
    const std::optional<QString> folder = m_controller.orderFolderPath();
    m_preview->setVisible(folder.has_value());
    if (folder)
        m_preview->setPreview(m_controller.folderName(), QFileInfo(*folder).path(), m_controller.previewLines());
}
