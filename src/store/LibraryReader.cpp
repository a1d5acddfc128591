#include "LibraryReader.h"

#include "model/ImageItem.h"
#include "model/JsonKit.h"
#include "model/JsonNesting.h"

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

    template<class V>
    void value(V &&v)
    {
        place(std::forward<V>(v));
    }
    void startObject() { m_stack.push_back(place(Json::value_t::object)); }
    void startArray() { m_stack.push_back(place(Json::value_t::array)); }
    void key(const std::string &name) { m_element = &(*m_stack.back())[name]; }
    void end() { m_stack.pop_back(); }

private:
    template<class V>
    Json *place(V &&v)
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
    template<class Exception>
    bool parse_error(std::size_t, const std::string &, const Exception &)
    {
        return false;
    }

private:
    template<class V>
    bool value(V &&v)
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

    DocumentBuilder m_rootBuilder{root};
    Json m_item;
    DocumentBuilder m_itemBuilder{m_item};
    const Json *m_itemsList = nullptr; // the open top-level "items" list
    bool m_itemsKey = false;           // the next value is the top-level "items"
    bool m_opensItems = false;
    bool m_inItem = false;
};

} // namespace

FolioData readLibrary(const QByteArray &bytes)
{
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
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
