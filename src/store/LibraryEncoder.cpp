#include "LibraryEncoder.h"

#include "model/JsonKit.h"

#include <algorithm>
#include <utility>

QByteArray LibraryEncoder::encode(const std::vector<ImageItem> &items, const FolioData &rest)
{
    FolioData shell = rest;
    shell.items.clear();
    const QByteArray outer = dumpJson(shell.toJson());
    // "items" is the record's first key, so its empty list opens the text.
    static const QByteArray emptyItems = QByteArrayLiteral("{\"items\":[]");
    if (!outer.startsWith(emptyItems)) {
        shell.items = items;
        return dumpJson(shell.toJson());
    }

    QHash<QUuid, Cached> next;
    next.reserve(qsizetype(items.size()));
    QByteArray out;
    out.reserve(std::max(m_lastSize, outer.size()) + 1024);
    out += "{\"items\":[";
    bool first = true;
    for (const ImageItem &item : items) {
        QByteArray text;
        const auto known = m_cache.constFind(item.id);
        if (known != m_cache.cend() && known->item == item)
            text = known->text;
        else
            text = dumpJson(item.toJson());
        if (!first)
            out += ',';
        first = false;
        out += text;
        next.insert(item.id, Cached{item, std::move(text)});
    }
    out += ']';
    out += QByteArrayView(outer).sliced(emptyItems.size());
    m_cache = std::move(next);
    m_lastSize = out.size();
    return out;
}
