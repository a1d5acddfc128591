#pragma once

#include "model/Decision.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

// One bucket chip: a capsule with its label, tinted while chosen. The Choose
// filter bar's chips also show the bucket's symbol and the number of the
// Folio's photos in it; the Buy photos pane's show the label alone.
class BucketChip : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Look { symbolAndCount, titleOnly };

    // `bucket` none: the All chip.
    BucketChip(std::optional<Decision> bucket, QWidget *parent = nullptr);
    BucketChip(std::optional<Decision> bucket, Look look, QWidget *parent = nullptr);

    std::optional<Decision> bucket() const { return m_bucket; }
    void setCount(int count);
    int count() const { return m_count; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor colour() const;

    std::optional<Decision> m_bucket;
    Look m_look = Look::symbolAndCount;
    int m_count = 0;
    bool m_selected = false;
};
