#pragma once

#include "ProductCategory.h"

#include <QWidget>

#include <vector>

struct AppSettings;
class SegmentedPicker;

// The product category picker of the Buy screen's panels: one segment with
// its symbol per enabled category. The design panel and the album and digital
// panels each hold one.
class CategoryPicker : public QWidget
{
    Q_OBJECT
public:
    explicit CategoryPicker(QWidget *parent = nullptr);

    // Shows the categories with their names (the segments are made anew only
    // when the list changes) and marks `current`; none when it is not offered.
    void showCategories(const std::vector<ProductCategory> &categories, const AppSettings &settings,
                        ProductCategory current);
    SegmentedPicker *segments() const { return m_segments; }

signals:
    void categoryChosen(ProductCategory category);

private:
    std::vector<ProductCategory> m_offered;
    SegmentedPicker *m_segments = nullptr;
};
