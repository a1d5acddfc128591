/*
 * Builds a row of checkable push buttons in an exclusive QButtonGroup whose ids are the label
 * positions. The group's checked id is therefore the current index, and its idClicked becomes
 * indexChosen. A per-button style sheet joins the segments so they look like one control.
 */
#include "SegmentedPicker.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

SegmentedPicker::SegmentedPicker(const QStringList &labels, QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_group->setExclusive(true);
    for (int i = 0; i < labels.size(); ++i) {
        // "&" would mark a shortcut letter on a button.
        auto *segment = new QPushButton(QString(labels[i]).replace(QLatin1Char('&'), QStringLiteral("&&")), this);
        segment->setCheckable(true);
        // The segments take focus only by Tab, so a click does not take focus.
        segment->setFocusPolicy(Qt::TabFocus);
        segment->setCursor(Qt::PointingHandCursor);
        const bool first = i == 0;
        const bool last = i == labels.size() - 1;
        // With three labels, the first gets radius 6 on its left corners, the middle gets 0
        // everywhere, and the last gets 6 on its right. Every segment but the first drops its left
        // border so joined borders stay one pixel wide. A single label is both first and last and
        // gets 6 on all four corners.
        segment->setStyleSheet(
            QStringLiteral("QPushButton { padding: 4px 14px; border: 1px solid palette(mid); background: palette(button);"
                           " border-top-left-radius: %1px; border-bottom-left-radius: %1px;"
                           " border-top-right-radius: %2px; border-bottom-right-radius: %2px; %3 }"
                           "QPushButton:checked { background: palette(highlight); color: palette(highlighted-text); }")
                .arg(first ? 6 : 0)
                .arg(last ? 6 : 0)
                .arg(first ? QString() : QStringLiteral("border-left: none;")));
        m_group->addButton(segment, i);
        row->addWidget(segment);
    }
    // With no labels nothing is checked, and currentIndex() returns the group's -1.
    if (!labels.isEmpty())
        m_group->button(0)->setChecked(true);
    // idClicked comes only from clicks, not from setChecked, which is why setCurrentIndex stays
    // silent.
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedPicker::indexChosen);
}

int SegmentedPicker::currentIndex() const
{
    return m_group->checkedId();
}

void SegmentedPicker::setCurrentIndex(int index)
{
    // An index with no button gives nullptr here and is ignored.
    if (QAbstractButton *button = m_group->button(index))
        button->setChecked(true);
}

QPushButton *SegmentedPicker::segment(int index) const
{
    // Returns nullptr for an index with no segment.
    return qobject_cast<QPushButton *>(m_group->button(index));
}

int SegmentedPicker::count() const
{
    return static_cast<int>(m_group->buttons().size());
}
