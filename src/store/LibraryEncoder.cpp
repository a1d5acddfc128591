#include "LibraryEncoder.h"

#include "model/JsonKit.h"

#include <numeric>
#include <utility>

LibraryEncoder::Snapshot LibraryEncoder::snapshot(const std::vector<ImageItem> &items, FolioData rest)
{
    const quint64 current = ++m_snapshots;
    Snapshot out;
    out.rest = std::move(rest);
    out.rest.items.clear();
    out.records.reserve(qsizetype(items.size()));
    qsizetype used = 0; // distinct records this snapshot kept
    for (const ImageItem &item : items) {
        auto known = m_cache.find(item.id);
        if (known == m_cache.end()) {
            known = m_cache.insert(item.id, Cached { item, jsonkit::dumpJson(item.toJson()), 0 });
        } else if (!(known->item == item)) {
            QByteArray text = jsonkit::dumpJson(item.toJson());
            known->item = item;
            known->text = std::move(text);
        }
        if (known->snapshot != current) {
            known->snapshot = current;
            ++used;
        }
        out.records.append(known->text);
    }
    // Records of photos taken out of the session go.
    if (m_cache.size() > used)
        m_cache.removeIf([current](const QHash<QUuid, Cached>::iterator &it) { return it->snapshot != current; });
    return out;
}

QByteArray LibraryEncoder::Snapshot::text() const
{
    const QByteArray outer = jsonkit::dumpJson(rest.toJson());
    // "items" is the record's first key, so its empty list opens the text.
    static const QByteArray emptyItems = QByteArrayLiteral("{\"items\":[]");
    if (!outer.startsWith(emptyItems)) {
        Json whole = rest.toJson();
        Json list = Json::array();
        for (const QByteArray &record : records)
            list.push_back(jsonkit::parseJson(record));
        whole["items"] = std::move(list);
        return jsonkit::dumpJson(whole);
    }

    const qsizetype recordBytes = std::accumulate(
        records.begin(), records.end(), qsizetype(0), [](qsizetype sum, const QByteArray &r) { return sum + r.size() + 1; });
    QByteArray out;
    out.reserve(outer.size() + recordBytes);
    out += "{\"items\":[";
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i > 0)
            out += ',';
        out += records[i];
    }
    out += ']';
    out += QByteArrayView(outer).sliced(emptyItems.size());
    return out;
}
