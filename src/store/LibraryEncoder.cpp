/*
 * Turns image items into one JSON document, reusing each item's encoded text across snapshots
 * through a cache keyed by item id. snapshot() encodes changed items at once, while items met for
 * the first time go into one shared Unencoded batch, encoded only when Snapshot::text() needs it,
 * on the thread that calls it. A later snapshot copies a batch's texts in once it has been
 * encoded. Cache entries the latest snapshot did not touch are removed.
 */
#include "LibraryEncoder.h"

#include "model/JsonKit.h"

#include <atomic>
#include <mutex>
#include <numeric>
#include <utility>

namespace {

// Read back through recordsEncodedOnThisThread; each thread counts only its own encodes.
thread_local quint64 t_recordsEncoded = 0;

QByteArray encodeRecord(const ImageItem &item)
{
    QByteArray text = jsonkit::dumpJson(item.toJson());
    ++t_recordsEncoded;
    return text;
}

} // namespace

struct LibraryEncoder::Unencoded
{
    std::vector<ImageItem> items; // dropped once encoded
    std::vector<QByteArray> texts; // set once, before `encoded`
    std::mutex encoding;
    std::atomic<bool> encoded { false };

    // The first caller encodes, on its own thread; a later one finds the texts.
    void encodeOnce()
    {
        // The acquire pairs with the release store below, so a caller that sees true also sees the
        // finished texts without taking the lock.
        if (encoded.load(std::memory_order_acquire))
            return;
        const std::lock_guard lock(encoding);
        // Relaxed is enough here because the mutex already orders this read after the encoding
        // thread's writes.
        if (encoded.load(std::memory_order_relaxed))
            return;
        std::vector<QByteArray> out;
        out.reserve(items.size());
        for (const ImageItem &item : items)
            out.push_back(encodeRecord(item));
        texts = std::move(out);
        // The copies are freed here rather than where the encoder lives.
        std::vector<ImageItem>().swap(items);
        encoded.store(true, std::memory_order_release);
    }
};

quint64 LibraryEncoder::recordsEncodedOnThisThread()
{
    return t_recordsEncoded;
}

LibraryEncoder::Snapshot LibraryEncoder::snapshot(const std::vector<ImageItem> &items, FolioData rest)
{
    // Entries stamped with this number were seen by this snapshot, which lets the sweep below find
    // the rest.
    const quint64 current = ++m_snapshots;
    Snapshot out;
    out.rest = std::move(rest);
    out.rest.items.clear();
    out.records.reserve(qsizetype(items.size()));
    std::shared_ptr<Unencoded> fresh; // the records this snapshot meets first
    qsizetype used = 0; // distinct records this snapshot kept
    for (const ImageItem &item : items) {
        auto known = m_cache.find(item.id);
        if (known == m_cache.end()) {
            if (!fresh)
                fresh = std::make_shared<Unencoded>();
            fresh->items.push_back(item);
            // The index is the item's position in the batch, e.g. the third new item of this
            // snapshot gets 2; text stays empty until the batch is encoded.
            known = m_cache.insert(item.id, Cached { item, {}, fresh, qsizetype(fresh->items.size()) - 1, 0 });
        } else if (!(known->item == item)) {
            // A changed item is encoded right away and leaves its batch.
            QByteArray text = encodeRecord(item);
            known->item = item;
            known->text = std::move(text);
            known->batch.reset();
        } else if (known->batch && known->batch->encoded.load(std::memory_order_acquire)) {
            // Once the batch is encoded, its text is copied in and the batch let go.
            known->text = known->batch->texts[std::size_t(known->index)];
            known->batch.reset();
        }
        // A duplicated id counts only once towards used.
        if (known->snapshot != current) {
            known->snapshot = current;
            ++used;
        }
        // The record stays empty in records; text() fills it from the batch.
        if (known->batch)
            out.pending.push_back({ out.records.size(), known->batch, known->index });
        out.records.append(known->text);
    }
    // Records of photos taken out of the session go.
    if (m_cache.size() > used)
        m_cache.removeIf([current](const QHash<QUuid, Cached>::iterator &it) { return it->snapshot != current; });
    return out;
}

QByteArray LibraryEncoder::Snapshot::text() const
{
    QList<QByteArray> filled;
    // A copy is taken only when some records are pending.
    if (!pending.empty()) {
        filled = records;
        for (const Pending &p : pending) {
            // This may encode the whole batch here, on the calling thread.
            p.batch->encodeOnce();
            filled[p.position] = p.batch->texts[std::size_t(p.index)];
        }
    }
    const QList<QByteArray> &texts = pending.empty() ? records : filled;

    const QByteArray outer = jsonkit::dumpJson(rest.toJson());
    // "items" is the record's first key, so its empty list opens the text.
    static const QByteArray emptyItems = QByteArrayLiteral("{\"items\":[]");
    // When the rest's JSON does not begin with the empty list, the records are parsed back and the
    // whole document dumped again.
    if (!outer.startsWith(emptyItems)) {
        Json whole = rest.toJson();
        Json list = Json::array();
        for (const QByteArray &record : texts)
            list.push_back(jsonkit::parseJson(record));
        whole["items"] = std::move(list);
        return jsonkit::dumpJson(whole);
    }

    // Each record adds one byte for its comma or the closing bracket; records of 10 and 20 bytes
    // add 32.
    const qsizetype recordBytes = std::accumulate(
        texts.begin(), texts.end(), qsizetype(0), [](qsizetype sum, const QByteArray &r) { return sum + r.size() + 1; });
    QByteArray out;
    out.reserve(outer.size() + recordBytes);
    out += "{\"items\":[";
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += ',';
        out += texts[i];
    }
    out += ']';
    // What follows the empty list in outer, the other keys or the closing brace, is appended
    // unchanged.
    out += QByteArrayView(outer).sliced(emptyItems.size());
    return out;
}
