#pragma once

#include "Decision.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

// One chip of the Choose filter bar: a capsule with the bucket's symbol, its
// label and the number of the Folio's photos in it, tinted while chosen.
class BucketChip : public QAbstractButton
{
    Q_OBJECT
public:
    // `bucket` none: the All chip.
    BucketChip(std::optional<Decision> bucket, QWidget *parent = nullptr);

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
    int m_count = 0;
    bool m_selected = false;
};
