/*
 * Builds a row of category segments inside a margin-free horizontal layout and switches them
 * between named and symbol-only forms to suit the width it gets. showCategories rebuilds the
 * SegmentedPicker only when the category list changes. It measures the segments twice, symbols
 * only and then with names, to get the compact and full widths that the size hints report, and it
 * marks the current category. resizeEvent then calls fitNames, which shows the names only while
 * the width reaches the full width. m_compact records which form is shown, so showNames runs only
 * on a change.
 */
#include "CategoryPicker.h"

#include "model/AppSettings.h"
#include "platform/DeleteWhenIdle.h"
#include "platform/SegmentedPicker.h"
#include "platform/SymbolIcons.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>
#include <map>

CategoryPicker::CategoryPicker(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize CategoryPicker::sizeHint() const
{
    return m_segments ? QSize(m_fullWidth, m_segments->sizeHint().height()) : QWidget::sizeHint();
}

QSize CategoryPicker::minimumSizeHint() const
{
    return m_segments ? QSize(m_compactWidth, m_segments->sizeHint().height()) : QWidget::minimumSizeHint();
}

void CategoryPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitNames();
}

void CategoryPicker::showNames(bool shown)
{
    for (int i = 0; i < m_segments->count(); ++i) {
        QPushButton *segment = m_segments->segment(i);
        // A single '&' in a display name would become a mnemonic marker on a push button, so each
        // one is doubled to show literally. In compact form the text goes and the name moves to
        // the tooltip.
        segment->setText(shown ? QString(m_names[i]).replace(QLatin1Char('&'), QStringLiteral("&&")) : QString());
        segment->setToolTip(shown ? QString() : m_names[i]);
    }
    m_compact = !shown;
}

void CategoryPicker::fitNames()
{
    if (!m_segments)
        return;
    // Compact whenever the widget is narrower than the named segments need: at a full width of 320
    // and a width of 300, the names are hidden.
    const bool compact = width() < m_fullWidth;
    if (compact != m_compact)
        showNames(!compact);
}

void CategoryPicker::showCategories(
    const std::vector<ProductCategory> &categories, const AppSettings &settings, ProductCategory current)
{
    if (categories != m_offered || !m_segments) {
        m_offered = categories;
        deletewhenidle::deleteWhenIdle(m_segments); // this runs inside the change that a segment's pick sends
        QStringList names;
        for (const ProductCategory category : categories)
            names << settings.categoryDisplayName(category);
        m_segments = new SegmentedPicker(names, this);
        m_segments->setObjectName(QStringLiteral("buyCategory"));
        m_names.clear(); // new segments: measured again below
        m_compact = false;
        static const std::map<ProductCategory, QString> symbols {
            { ProductCategory::framed, QStringLiteral("photo.artframe") },
            { ProductCategory::print, QStringLiteral("photo") },
            { ProductCategory::canvas, QStringLiteral("rectangle.portrait") },
            { ProductCategory::artPanel, QStringLiteral("square.grid.2x2") },
            { ProductCategory::album, QStringLiteral("book.closed") },
            { ProductCategory::digital, QStringLiteral("arrow.down.doc") },
        };
        // symbols.at needs an entry for each offered category. Segment i matches categories[i]
        // because the segments were built from that list in order.
        for (int i = 0; i < m_segments->count(); ++i)
            m_segments->segment(i)->setIcon(
                symbolicons::symbolIcon(symbols.at(categories[size_t(i)]), palette().color(QPalette::ButtonText), 14));
        layout()->addWidget(m_segments);
        // The lambda reads m_offered at click time, so it sends the category from the list that is
        // current when the segment is clicked.
        connect(m_segments, &SegmentedPicker::indexChosen, this,
            [this](int index) { emit categoryChosen(m_offered[size_t(index)]); });
    }
    QStringList names;
    for (const ProductCategory category : categories)
        names << settings.categoryDisplayName(category);
    // Names can change while the list stays the same, since display names come from the settings.
    // The widths are also measured while none exist yet, when m_fullWidth is still 0.
    if (names != m_names || m_fullWidth == 0) {
        // Both widths measured on the segments themselves, styled as shown.
        m_names = names;
        m_segments->ensurePolished();
        // Measured compact first and then with names, which leaves the names shown. fitNames then
        // hides them again if the current width is below the full width.
        showNames(false);
        m_compactWidth = m_segments->sizeHint().width();
        showNames(true);
        m_fullWidth = m_segments->sizeHint().width();
        updateGeometry();
        fitNames();
    }
    const auto shown = std::find(categories.begin(), categories.end(), current);
    // -1 selects no segment when current is not among the categories.
    m_segments->setCurrentIndex(shown == categories.end() ? -1 : int(shown - categories.begin()));
}
