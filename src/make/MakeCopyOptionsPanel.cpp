/*
 * Builds the copy-options content: three toggles for copying the ordered images, the order PDF and
 * the Folio copy, then subfolder check boxes for the decisions, favourites and each of the store's
 * tags. Every control writes its value through the controller, the toggles with editSettings and
 * the subfolder boxes with setSubfolder. refresh reads the settings back into the boxes with their
 * signals blocked, so showing a value never sends it back. Tag boxes are rebuilt only when the
 * store's tag list differs from the one shown, and they sit in a grid whose column count follows
 * the panel's width and is checked again on each resize.
 */
#include "MakeCopyOptionsPanel.h"

#include "MakeController.h"
#include "MakeStyle.h"
#include "SubfolderKeys.h"

#include "model/Colour.h"
#include "platform/DeleteWhenIdle.h"
#include "platform/Palette.h"
#include "platform/TextStyle.h"
#include "store/ContentStore.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The gap between tag columns, used both as the grid's horizontal spacing and in the column count.
constexpr int tagSpacing = 8;

// A 7 × 7 dot in the tag's colour, blue when it has none.
QIcon tagDot(const TagDef &tag, qreal devicePixelRatio)
{
    // A tag without a colour gets the palette's blue; a tag with one has its hex value turned into
    // a colour.
    const QColor colour = tag.colorHex ? colour::colourFromHex(*tag.colorHex) : palette::blue();
    // The pixmap is sized in device pixels and then given the ratio, so at a ratio of 2 it is 14 ×
    // 14 pixels but paints and shows as 7 × 7.
    QPixmap pixmap(QSize(7, 7) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0, 0, 7, 7));
    return QIcon(pixmap);
}

void setChecked(QCheckBox *box, bool checked)
{
    // Blocking the box's signals keeps toggled from firing, so refresh showing a value does not
    // call editSettings or setSubfolder again.
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

} // namespace

MakeCopyOptionsPanel::MakeCopyOptionsPanel(MakeController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Each of the three toggles writes one setting on toggled; refresh sets them back from the
    // settings.
    m_copyOrdered = new QCheckBox(QStringLiteral("Copy ordered images into the folder"), this);
    m_orderPdf = new QCheckBox(QStringLiteral("Include a copy of the order PDF"), this);
    m_orderPdf->setObjectName(QStringLiteral("orderPdfBox"));
    m_folio = new QCheckBox(QStringLiteral("Include a copy of the Folio (.qfo)"), this);
    m_folio->setObjectName(QStringLiteral("folioBox"));
    for (QCheckBox *box : { m_copyOrdered, m_orderPdf, m_folio })
        column->addWidget(box);
    connect(m_copyOrdered, &QCheckBox::toggled, this,
        [this](bool on) { m_controller.editSettings([on](AppSettings &s) { s.makeCopyOrdered = on; }); });
    connect(m_orderPdf, &QCheckBox::toggled, this,
        [this](bool on) { m_controller.editSettings([on](AppSettings &s) { s.makeIncludeOrderPDF = on; }); });
    connect(m_folio, &QCheckBox::toggled, this,
        [this](bool on) { m_controller.editSettings([on](AppSettings &s) { s.makeIncludeFolio = on; }); });

    column->addWidget(makestyle::divider(this));

    column->addWidget(makestyle::label(
        QStringLiteral("Include a subfolder for…"), textstyle::Style::caption, textstyle::secondary(this), this));
    auto *decisions = new QHBoxLayout;
    decisions->setSpacing(18);
    // The fixed boxes sit in one row in the order yes, maybe, no, favourites, each registered
    // under its key by addSubfolderBox.
    decisions->addWidget(addSubfolderBox(subfolderkeys::yes, QStringLiteral("Yes"), this));
    decisions->addWidget(addSubfolderBox(subfolderkeys::maybe, QStringLiteral("Maybe"), this));
    decisions->addWidget(addSubfolderBox(subfolderkeys::no, QStringLiteral("No"), this));
    decisions->addWidget(addSubfolderBox(subfolderkeys::favourite, QStringLiteral("Favourites"), this));
    decisions->addStretch(1);
    column->addLayout(decisions);

    // The caption, the grid and the hint are always created; rebuildTags decides which of them
    // show.
    m_tagsCaption = makestyle::label(QStringLiteral("Tags"), textstyle::Style::caption2, textstyle::tertiary(this), this);
    column->addWidget(m_tagsCaption);
    m_tagsGrid = new QWidget(this);
    m_tagsGrid->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_tagsLayout = new QGridLayout(m_tagsGrid);
    column->addWidget(m_tagsGrid);
    m_tagsHint = makestyle::label(QStringLiteral("Add tags in the Choose reviewer to copy them into subfolders."),
        textstyle::Style::caption2, textstyle::tertiary(this), this);
    m_tagsHint->setObjectName(QStringLiteral("tagsHint"));
    column->addWidget(m_tagsHint);
    // The first refresh always builds the tag boxes, even for an empty tag list, because
    // m_tagsBuilt is still false; that also sets the hint's visibility.
    refresh();
}

QCheckBox *MakeCopyOptionsPanel::addSubfolderBox(const QString &key, const QString &text, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    // The key is captured by value, so each box keeps writing its own key after the loop or caller
    // that made it has moved on.
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) { m_controller.setSubfolder(key, on); });
    // Every subfolder box, fixed or tag, is listed here; refresh and subfolderBox find boxes only
    // through this list.
    m_subfolderBoxes.emplace_back(key, box);
    return box;
}

QCheckBox *MakeCopyOptionsPanel::subfolderBox(const QString &key) const
{
    // A linear search that returns the first box whose key matches.
    for (const auto &[boxKey, box] : m_subfolderBoxes) {
        if (boxKey == key)
            return box;
    }
    return nullptr;
}

void MakeCopyOptionsPanel::refresh()
{
    const AppSettings &settings = m_controller.settings();
    setChecked(m_copyOrdered, settings.makeCopyOrdered);
    setChecked(m_orderPdf, settings.makeIncludeOrderPDF);
    setChecked(m_folio, settings.makeIncludeFolio);
    // The tags are read afresh on each refresh; comparing them with the ones shown avoids
    // replacing the boxes when nothing changed.
    const std::vector<TagDef> tags = m_controller.store().allTags();
    if (!m_tagsBuilt || tags != m_shownTags)
        rebuildTags(tags);
    // The subfolder states are set after any rebuild, so newly made tag boxes get their checks
    // too.
    for (const auto &[key, box] : m_subfolderBoxes)
        setChecked(box, m_controller.hasSubfolder(key));
}

void MakeCopyOptionsPanel::rebuildTags(const std::vector<TagDef> &tags)
{
    for (QCheckBox *box : m_tagBoxes) {
        // The old box's entry leaves the list, so refresh and subfolderBox no longer reach a box
        // that is about to be deleted.
        std::erase_if(m_subfolderBoxes, [box](const auto &entry) { return entry.second == box; });
        deletewhenidle::deleteWhenIdle(box); // a refresh runs inside the change signal of whatever control sent it
    }
    m_tagBoxes.clear();
    m_shownTags = tags;
    m_tagsBuilt = true;
    for (const TagDef &tag : tags) {
        QString text = tag.name;
        // A tag named "A & B" becomes the text "A && B", which the check box shows as "A & B".
        text.replace(QLatin1Char('&'), QStringLiteral("&&")); // "&" is no shortcut mark here
        // Tag boxes are children of the grid widget, so hiding the grid hides them all.
        QCheckBox *box = addSubfolderBox(subfolderkeys::tagKey(tag.id), text, m_tagsGrid);
        box->setIcon(tagDot(tag, devicePixelRatioF()));
        box->setIconSize(QSize(7, 7));
        // The minimum width matches tagColumnWidth, which tagColumns uses to decide how many
        // columns fit.
        box->setMinimumWidth(tagColumnWidth);
        m_tagBoxes.push_back(box);
    }
    m_tagsCaption->setVisible(!tags.empty());
    m_tagsGrid->setVisible(!tags.empty());
    m_tagsHint->setVisible(tags.empty());
    // Resetting the count makes layOutTags place the new boxes even when the column count has not
    // changed.
    m_laidOutColumns = 0;
    layOutTags();
}

int MakeCopyOptionsPanel::tagColumns() const
{
    // Each column takes tagColumnWidth plus a gap except the last, hence the extra gap added to
    // the width: a width of 500 gives 508 / 128 = 3 columns, and a width of 100 gives 0, raised to
    // 1.
    return std::max(1, (width() + tagSpacing) / (tagColumnWidth + tagSpacing));
}

void MakeCopyOptionsPanel::layOutTags()
{
    const int columns = tagColumns();
    // Resizes that keep the same column count leave the grid alone.
    if (columns == m_laidOutColumns)
        return;
    m_laidOutColumns = columns;
    // A new grid each time: a grid layout keeps the rows it once had.
    for (QCheckBox *box : m_tagBoxes)
        m_tagsLayout->removeWidget(box);
    // The boxes stay children of the grid widget; only the layout is deleted and replaced.
    delete m_tagsLayout;
    m_tagsLayout = new QGridLayout(m_tagsGrid);
    m_tagsLayout->setContentsMargins(0, 0, 0, 0);
    m_tagsLayout->setVerticalSpacing(4);
    m_tagsLayout->setHorizontalSpacing(tagSpacing);
    // Boxes fill rows left to right: with 3 columns, the fifth box (index 4) goes to row 1, column
    // 1.
    for (size_t i = 0; i < m_tagBoxes.size(); ++i)
        m_tagsLayout->addWidget(m_tagBoxes[i], int(i) / columns, int(i) % columns, Qt::AlignLeft);
}

void MakeCopyOptionsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // After the base handling the column count is checked against the new width.
    layOutTags();
}
