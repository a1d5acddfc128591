#include "ProductPanelHeading.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QLabel *panelHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QVBoxLayout *productPickerColumn(QWidget *categoryPicker, QWidget *parent)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(panelHeading(QStringLiteral("Product"), parent));
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    if (categoryPicker) {
        categoryPicker->setParent(parent);
        row->addWidget(categoryPicker);
    }
    row->addStretch(1);
    column->addLayout(row);
    return column;
}
