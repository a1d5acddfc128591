#pragma once

#include <QCollator>
#include <QHash>
#include <QString>

#include <vector>

struct ImageItem;

// The order in which the system's file browser lists names: letter case
// ignored, numbers inside names compared by their value ("2" before "10").
// Keeps the collation key of every name it has seen, so sorting a Folio
// again after a change costs a comparison of keys, not a collation.
class FileNameOrder
{
public:
    FileNameOrder();

    bool less(const QString &a, const QString &b);
    // Positions into items, sorted by file name; equal names keep their order.
    std::vector<int> sorted(const std::vector<ImageItem> &items);

private:
    QCollatorSortKey keyOf(const QString &name);

    QCollator m_collator;
    QHash<QString, QCollatorSortKey> m_keys;
};
