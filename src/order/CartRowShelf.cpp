/*
 * Holds cart rows by line between sheets; takeRows empties the map as it hands them out.
 */
#include "CartRowShelf.h"

#include "CartLineRow.h"

#include <utility>

CartRowShelf::CartRowShelf()
{
    setObjectName(QStringLiteral("cartRowShelf"));
}

QMap<QUuid, CartLineRow *> CartRowShelf::takeRows()
{
    return std::exchange(m_rows, {});
}

void CartRowShelf::keepRows(const QMap<QUuid, CartLineRow *> &rows)
{
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        // The shelf becomes the row's parent, so it owns it.
        it.value()->setParent(this);
        m_rows.insert(it.key(), it.value());
    }
}
