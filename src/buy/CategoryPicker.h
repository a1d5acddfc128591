#pragma once

#include "model/ProductCategory.h"

#include <QWidget>

#include <vector>

struct AppSettings;
class SegmentedPicker;

// The product category picker of the Buy screen's panels: one segment with
// its symbol per enabled category. The design panel and the album and digital
// panels each hold one. Where its names do not fit (a small window), the
// segments show their symbols alone and carry the names as tooltips, rather
// than be cut.
class CategoryPicker : public QWidget
{
    Q_OBJECT
public:
    explicit CategoryPicker(QWidget *parent = nullptr);

    // Shows the categories with their names (the segments are made anew only
    // when the list changes) and marks `current`; none when it is not offered.
    void showCategories(const std::vector<ProductCategory> &categories, const AppSettings &settings, ProductCategory current);
    SegmentedPicker *segments() const { return m_segments; }
    // The segments show their symbols only.
    bool isCompact() const { return m_compact; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void categoryChosen(ProductCategory category);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showNames(bool shown);
    void fitNames();

    std::vector<ProductCategory> m_offered;
    QStringList m_names;
    SegmentedPicker *m_segments = nullptr;
    int m_fullWidth = 0; // with the names
    int m_compactWidth = 0; // symbols only
    bool m_compact = false;
};
