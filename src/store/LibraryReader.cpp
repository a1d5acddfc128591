#include "LibraryReader.h"

#include "model/ImageItem.h"
#include "model/JsonKit.h"
#include "model/JsonNesting.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Builds a document from parser events exactly as nlohmann's own parse does:
// a repeated key keeps its first place and takes the last value.
class DocumentBuilder
{
public:
    explicit DocumentBuilder(Json &target)
        : m_target(target)
    {
    }

    bool building() const { return !m_stack.empty(); }
    // The array or object the next value goes into, or null at the top.
    const Json *container() const { return m_stack.empty() ? nullptr : m_stack.back(); }

    template <class V> void value(V &&v) { place(std::forward<V>(v)); }
    void startObject() { m_stack.push_back(place(Json::value_t::object)); }
    void startArray() { m_stack.push_back(place(Json::value_t::array)); }
    void key(const std::string &name) { m_element = &(*m_stack.back())[name]; }
    void end() { m_stack.pop_back(); }

private:
    template <class V> Json *place(V &&v)
    {
        if (m_stack.empty()) {
            m_target = Json(std::forward<V>(v));
            return &m_target;
        }
        Json &top = *m_stack.back();
        if (top.is_array()) {
            top.push_back(Json(std::forward<V>(v)));
            return &top.back();
        }
        *m_element = Json(std::forward<V>(v));
        return m_element;
    }

    Json &m_target;
    std::vector<Json *> m_stack;
    Json *m_element = nullptr;
};

// Reads the document into `root`, except the elements of the top-level
// "items" list: each of those is built alone and decoded into `items` as soon
// as it is complete, and the list in `root` stays empty.
class LibraryEvents
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Json root;
    // The elements of the last top-level "items" list, as far as they decoded.
    std::vector<ImageItem> items;
    bool itemFailed = false;

    bool null() { return value(nullptr); }
    bool boolean(bool v) { return value(v); }
    bool number_integer(number_integer_t v) { return value(v); }
    bool number_unsigned(number_unsigned_t v) { return value(v); }
    bool number_float(number_float_t v, const string_t &) { return value(v); }
    bool string(string_t &v) { return value(std::move(v)); }
    // Never sent for JSON text.
    bool binary(binary_t &) { return false; }

    bool start_object(std::size_t)
    {
        builderForNewValue(false).startObject();
        return true;
    }
    bool start_array(std::size_t)
    {
        DocumentBuilder &builder = builderForNewValue(true);
        builder.startArray();
        if (m_opensItems) {
            m_itemsList = builder.container();
            m_opensItems = false;
        }
        return true;
    }
    bool key(string_t &name)
    {
        if (m_itemBuilder.building()) {
            m_itemBuilder.key(name);
            return true;
        }
        m_itemsKey = m_rootBuilder.container() == &root && name == "items";
        m_rootBuilder.key(name);
        return true;
    }
    bool end_object() { return end(); }
    bool end_array()
    {
        if (!m_itemBuilder.building() && m_rootBuilder.container() == m_itemsList)
            m_itemsList = nullptr;
        return end();
    }
    template <class Exception> bool parse_error(std::size_t, const std::string &, const Exception &) { return false; }

private:
    template <class V> bool value(V &&v)
    {
        builderForNewValue(false).value(std::forward<V>(v));
        finishItem();
        return true;
    }

    bool end()
    {
        if (m_itemBuilder.building()) {
            m_itemBuilder.end();
            finishItem();
        } else {
            m_rootBuilder.end();
        }
        return true;
    }

    // The builder a value that starts here goes to. A value at the top of the
    // "items" list starts an image record of its own; the value of a
    // top-level "items" key starts that list afresh, as a later key replaces
    // an earlier one in a document.
    DocumentBuilder &builderForNewValue(bool isArray)
    {
        if (m_itemBuilder.building())
            return m_itemBuilder;
        if (m_itemsList && m_rootBuilder.container() == m_itemsList) {
            m_inItem = true;
            return m_itemBuilder;
        }
        if (m_itemsKey) {
            m_itemsKey = false;
            items.clear();
            itemFailed = false;
            m_opensItems = isArray;
        }
        return m_rootBuilder;
    }

    void finishItem()
    {
        if (!m_inItem || m_itemBuilder.building())
            return;
        m_inItem = false;
        // One failing element fails the list: the rest need not be decoded.
        if (!itemFailed) {
            try {
                items.push_back(ImageItem::fromJson(m_item));
            } catch (const JsonReadError &) {
                itemFailed = true;
            }
        }
        m_item = Json();
    }

    DocumentBuilder m_rootBuilder { root };
    Json m_item;
    DocumentBuilder m_itemBuilder { m_item };
    const Json *m_itemsList = nullptr; // the open top-level "items" list
    bool m_itemsKey = false; // the next value is the top-level "items"
    bool m_opensItems = false;
    bool m_inItem = false;
};

// The plain shape the program itself writes: a top-level object whose
// "items" list holds image records with only the ten known keys, each once,
// texts without escapes, whole numbers, and whose "shuffledOrder" list holds
// UUID texts. The scanner reads that shape straight into records; it gives up
// (none) at anything else, and the text is then read by the general reader
// below, which decides. What it accepts, it reads as the general reader would.
class PlainScan
{
public:
    explicit PlainScan(std::string_view text)
        : m_p(text.data())
        , m_end(text.data() + text.size())
    {
    }

    std::optional<FolioData> read()
    {
        FolioData data;
        // The other keys of the top level, for the general decoding.
        std::string rest = "{\"items\":[],\"shuffledOrder\":[]";
        bool haveItems = false;
        bool haveOrder = false;
        skipBlanks();
        const bool whole = members([&](std::string_view key) {
            if (key == "items") {
                if (haveItems || !imageList(data.items))
                    return false;
                haveItems = true;
            } else if (key == "shuffledOrder") {
                if (haveOrder || !uuidList(data.shuffledOrder))
                    return false;
                haveOrder = true;
            } else {
                const char *start = m_p;
                if (!skipValue())
                    return false;
                rest += ",\"";
                rest.append(key);
                rest += "\":";
                rest.append(start, std::size_t(m_p - start));
            }
            return true;
        });
        if (!whole)
            return std::nullopt;
        skipBlanks();
        if (m_p != m_end || !haveItems || !haveOrder)
            return std::nullopt;
        rest += '}';
        try {
            FolioData others = FolioData::fromJson(parseJson(QByteArray::fromRawData(rest.data(), qsizetype(rest.size()))));
            others.items = std::move(data.items);
            others.shuffledOrder = std::move(data.shuffledOrder);
            return others;
        } catch (const JsonReadError &) {
            return std::nullopt;
        }
    }

private:
    bool take(char c)
    {
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }
    void skipBlanks()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    // After a number or a word the value must end.
    bool atValueEnd() const
    {
        return m_p != m_end
            && (*m_p == ',' || *m_p == '}' || *m_p == ']' || *m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t');
    }

    // A text without escapes or control characters, in valid UTF-8; its bytes.
    std::optional<std::string_view> plainText()
    {
        if (!take('"'))
            return std::nullopt;
        const char *start = m_p;
        while (m_p != m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                const std::string_view text(start, std::size_t(m_p - start));
                ++m_p;
                return text;
            }
            if (c == '\\' || c < 0x20)
                return std::nullopt;
            if (c < 0x80) {
                ++m_p;
            } else if (!skipUtf8Sequence()) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // One multi-byte UTF-8 sequence as RFC 3629 allows it (no overlong forms,
    // no surrogates, nothing past U+10FFFF).
    bool skipUtf8Sequence()
    {
        const auto at = [this](std::ptrdiff_t i) { return m_end - m_p > i ? static_cast<unsigned char>(m_p[i]) : 0u; };
        const unsigned c = at(0);
        const auto cont = [&](std::ptrdiff_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
            const unsigned b = at(i);
            return b >= lo && b <= hi;
        };
        int length = 0;
        if (c >= 0xC2 && c <= 0xDF)
            length = cont(1) ? 2 : 0;
        else if (c == 0xE0)
            length = cont(1, 0xA0) && cont(2) ? 3 : 0;
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
            length = cont(1) && cont(2) ? 3 : 0;
        else if (c == 0xED)
            length = cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
        else if (c == 0xF0)
            length = cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
        else if (c >= 0xF1 && c <= 0xF3)
            length = cont(1) && cont(2) && cont(3) ? 4 : 0;
        else if (c == 0xF4)
            length = cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
        m_p += length;
        return length > 0;
    }

    std::optional<QUuid> uuid()
    {
        const auto text = plainText();
        if (!text || text->size() != 36)
            return std::nullopt;
        return uuidFromText(QString::fromLatin1(text->data(), 36));
    }

    // An integer without a fraction or exponent that fits with room to spare.
    std::optional<qint64> wholeNumber()
    {
        const bool negative = take('-');
        const char *start = m_p;
        qint64 value = 0;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9') {
            // Past 18 digits the number is refused below; it is not added up.
            if (m_p - start < 18)
                value = value * 10 + (*m_p - '0');
            ++m_p;
        }
        const std::ptrdiff_t digits = m_p - start;
        if (digits == 0 || digits > 18 || (digits > 1 && *start == '0') || !atValueEnd())
            return std::nullopt;
        return negative ? -value : value;
    }

    std::optional<bool> flag()
    {
        const auto word = [this](std::string_view w) {
            if (std::size_t(m_end - m_p) < w.size() || std::string_view(m_p, w.size()) != w)
                return false;
            m_p += w.size();
            return atValueEnd();
        };
        if (word("true"))
            return true;
        if (word("false"))
            return false;
        return std::nullopt;
    }

    // An object whose keys are plain texts; `member` reads the value of each.
    template <class F> bool members(F member)
    {
        if (!take('{'))
            return false;
        skipBlanks();
        if (take('}'))
            return true;
        do {
            skipBlanks();
            const auto key = plainText();
            skipBlanks();
            if (!key || !take(':'))
                return false;
            skipBlanks();
            if (!member(*key))
                return false;
            skipBlanks();
        } while (take(','));
        return take('}');
    }

    // A list; `element` reads each element.
    template <class F> bool elements(F element)
    {
        if (!take('['))
            return false;
        skipBlanks();
        if (take(']'))
            return true;
        do {
            skipBlanks();
            if (!element())
                return false;
            skipBlanks();
        } while (take(','));
        return take(']');
    }

    bool uuidList(std::vector<QUuid> &out)
    {
        return elements([&] {
            const auto id = uuid();
            if (id)
                out.push_back(*id);
            return bool(id);
        });
    }

    bool imageList(std::vector<ImageItem> &out)
    {
        // A record as the program writes it takes some 200 bytes at least:
        // room for that many spares the list's growth at thousands of photos
        // (the room never used is never touched).
        out.reserve(std::min<std::size_t>(std::size_t(m_end - m_p) / 200, 1'000'000));
        // A fresh record draws a random id, which most records here replace.
        ImageItem blank;
        blank.id = QUuid();
        return elements([&] {
            ImageItem item = blank;
            if (!image(item))
                return false;
            out.push_back(std::move(item));
            return true;
        });
    }

    bool image(ImageItem &item)
    {
        enum Field : unsigned {
            id = 1,
            filename = 2,
            originalPath = 4,
            displayPath = 8,
            thumbnailPath = 16,
            decision = 32,
            isFavorite = 64,
            pixelWidth = 128,
            pixelHeight = 256,
            tagIDs = 512
        };
        static constexpr std::pair<std::string_view, Field> fields[] = {
            { "id", id },
            { "filename", filename },
            { "originalPath", originalPath },
            { "displayPath", displayPath },
            { "thumbnailPath", thumbnailPath },
            { "decision", decision },
            { "isFavorite", isFavorite },
            { "pixelWidth", pixelWidth },
            { "pixelHeight", pixelHeight },
            { "tagIDs", tagIDs },
        };
        unsigned seen = 0;
        const bool whole = members([&](std::string_view key) {
            const auto known = std::find_if(std::begin(fields), std::end(fields), [&](const auto &f) { return f.first == key; });
            if (known == std::end(fields) || (seen & known->second))
                return false;
            seen |= known->second;
            return imageField(known->second, item);
        });
        if (!whole)
            return false;
        if (!(seen & id))
            item.id = QUuid::createUuid();
        return true;
    }

    bool imageField(unsigned field, ImageItem &item)
    {
        const auto text = [this](QString &to) {
            const auto t = plainText();
            if (t)
                to = QString::fromUtf8(t->data(), qsizetype(t->size()));
            return bool(t);
        };
        switch (field) {
        case 1: {
            const auto v = uuid();
            item.id = v.value_or(QUuid());
            return bool(v);
        }
        case 2:
            return text(item.filename);
        case 4:
            return text(item.originalPath);
        case 8:
            return text(item.displayPath);
        case 16:
            return text(item.thumbnailPath);
        case 32: {
            const auto t = plainText();
            const auto d = t ? jsonkit::enumFromText<Decision>(std::string(*t)) : std::nullopt;
            item.decision = d.value_or(Decision::undecided);
            return bool(d);
        }
        case 64: {
            const auto v = flag();
            item.isFavorite = v.value_or(false);
            return bool(v);
        }
        case 128:
        case 256: {
            const auto v = wholeNumber();
            (field == 128 ? item.pixelWidth : item.pixelHeight) = v.value_or(0);
            return bool(v);
        }
        default:
            return uuidList(item.tagIDs);
        }
    }

    // Passes over one value of any kind, roughly: the general decoding of the
    // collected text judges it.
    bool skipValue()
    {
        const char *start = m_p;
        int depth = 0;
        while (m_p != m_end) {
            const char c = *m_p;
            if (c == '"') {
                ++m_p;
                while (m_p != m_end && *m_p != '"')
                    m_p += (*m_p == '\\' && m_end - m_p > 1) ? 2 : 1;
                if (m_p == m_end)
                    return false;
                ++m_p;
                if (depth == 0)
                    return true;
            } else if (c == '{' || c == '[') {
                ++depth;
                ++m_p;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    return m_p != start;
                ++m_p;
                if (--depth == 0)
                    return true;
            } else if (c == ',' && depth == 0) {
                return m_p != start;
            } else {
                ++m_p;
            }
        }
        return false;
    }

    const char *m_p;
    const char *m_end;
};

} // namespace

FolioData readLibrary(const QByteArray &bytes)
{
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    if (auto plain = PlainScan(text).read())
        return std::move(*plain);
    // The same refusal as parseJson, before anything is built.
    if (jsonNestingDepth(text) > kMaxJsonDepth)
        throw JsonReadError("malformed JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    LibraryEvents events;
    if (!Json::sax_parse(text.begin(), text.end(), &events))
        throw JsonReadError("malformed JSON");
    FolioData data = FolioData::fromJson(events.root);
    if (events.itemFailed)
        throw JsonReadError("items: an image record does not decode");
    data.items = std::move(events.items);
    return data;
}
