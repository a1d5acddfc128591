/*
 * Small builders for the product panel: a demibold heading label, a plain horizontal divider, and
 * a bar holding the "Product" heading beside a category picker. The picker is reparented into the
 * bar, and a trailing stretch keeps both items at the left.
 */
#include "ProductPanelHeading.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace productpanelheading {

QLabel *panelHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    // The placeholder-text role takes a muted colour from the widget's palette.
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QFrame *panelDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    // A plain HLine with the Mid role draws a thin, flat rule in the palette's mid tone.
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

QWidget *productBar(QWidget *categoryPicker, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("productBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    row->addWidget(panelHeading(QStringLiteral("Product"), bar));
    categoryPicker->setParent(bar);
    row->addWidget(categoryPicker);
    row->addStretch(1);
    return bar;
}

} // namespace productpanelheading
