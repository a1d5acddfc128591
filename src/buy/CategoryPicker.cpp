#include "CategoryPicker.h"

#include "AppSettings.h"
#include "SegmentedPicker.h"
#include "SymbolIcons.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>
#include <map>

CategoryPicker::CategoryPicker(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void CategoryPicker::showCategories(const std::vector<ProductCategory> &categories, const AppSettings &settings,
                                    ProductCategory current)
{
    if (categories != m_offered || !m_segments) {
        m_offered = categories;
        delete m_segments;
        QStringList names;
        for (const ProductCategory category : categories)
            names << settings.categoryDisplayName(category);
        m_segments = new SegmentedPicker(names, this);
        m_segments->setObjectName(QStringLiteral("buyCategory"));
        static const std::map<ProductCategory, QString> symbols {
            { ProductCategory::framed, QStringLiteral("photo.artframe") },
            { ProductCategory::print, QStringLiteral("photo") },
            { ProductCategory::canvas, QStringLiteral("rectangle.portrait") },
            { ProductCategory::artPanel, QStringLiteral("square.grid.2x2") },
            { ProductCategory::album, QStringLiteral("book.closed") },
            { ProductCategory::digital, QStringLiteral("arrow.down.doc") },
        };
        for (int i = 0; i < m_segments->count(); ++i)
            m_segments->segment(i)->setIcon(
                symbolIcon(symbols.at(categories[size_t(i)]), palette().color(QPalette::ButtonText), 14));
        layout()->addWidget(m_segments);
        connect(m_segments, &SegmentedPicker::indexChosen, this,
                [this](int index) { emit categoryChosen(m_offered[size_t(index)]); });
    }
    for (int i = 0; i < m_segments->count(); ++i)
        m_segments->segment(i)->setText(settings.categoryDisplayName(categories[size_t(i)]));
    const auto shown = std::find(categories.begin(), categories.end(), current);
    m_segments->setCurrentIndex(shown == categories.end() ? -1 : int(shown - categories.begin()));
}
