#include "FileNameOrder.h"

#include "UserCollator.h"

#include "model/ImageItem.h"

#include <algorithm>
#include <numeric>

namespace {
// Names of photos that left the Folio are forgotten once the table holds
// this many more keys than there are photos.
constexpr qsizetype kSpareKeys = 4096;
}

FileNameOrder::FileNameOrder()
    : m_collator(usercollator::userCollator())
{
    m_collator.setNumericMode(true);
}

QCollatorSortKey FileNameOrder::keyOf(const QString &name)
{
    auto it = m_keys.find(name);
    if (it == m_keys.end())
        it = m_keys.insert(name, m_collator.sortKey(name));
    return *it;
}

bool FileNameOrder::less(const QString &a, const QString &b)
{
    return keyOf(a).compare(keyOf(b)) < 0;
}

std::vector<int> FileNameOrder::sorted(const std::vector<ImageItem> &items)
{
    if (m_keys.size() > qsizetype(items.size()) + kSpareKeys)
        m_keys.clear();
    // Copies share the key's data; pointers into the table would not survive
    // its growth.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(items.size());
    for (const ImageItem &item : items)
        keys.push_back(keyOf(item.filename));
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    return order;
}
