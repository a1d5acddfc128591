#pragma once

// The reading and writing kit every persisted record uses.
//
// Reading rules: a key present with null counts as missing; a present value of
// another JSON type fails the record (a fraction where an integer is expected
// too); ids are 36-character UUID text in either case; keys that are not field
// names are ignored; one failing list element fails the list; enumeration
// texts match exactly. Writing: keys in declaration order, empty optionals
// left out, UUIDs in upper case.

#include <QString>
#include <QUuid>

#include <array>
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class JsonReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A value JSON cannot hold (a number that is not finite): writing the record
// fails instead of leaving a null that a strict reader would refuse.
class JsonWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace jsonkit {

// Upper-case 8-4-4-4-12 text, the one form the program writes.
QString uuidText(const QUuid &id);
// Accepts exactly 36 characters of 8-4-4-4-12 hexadecimal digits in either case.
std::optional<QUuid> uuidFromText(const QString &text);

// Parses JSON text; throws JsonReadError on malformed input.
Json parseJson(const QByteArray &bytes);
// Compact text in the kit's key order.
QByteArray dumpJson(const Json &j);

[[noreturn]] void fail(const std::string &path, const std::string &what);
std::string join(const std::string &path, const char *key);
std::string typeName(const Json &j);

// Enumerations stored as text: specialise EnumTexts<E> with a static member
// `values` (an array of pairs of case and text) and an optional `name`.
template <class E> struct EnumTexts;

template <class E>
concept TextEnum = requires
{
    EnumTexts<E>::values;
};

template <TextEnum E> const char *enumText(E value)
{
    for (const auto &[e, text] : EnumTexts<E>::values) {
        if (e == value)
            return text;
    }
    return "";
}

template <TextEnum E> std::optional<E> enumFromText(const std::string &text)
{
    for (const auto &[e, t] : EnumTexts<E>::values) {
        if (text == t)
            return e;
    }
    return std::nullopt;
}

// Records provide `static T fromJson(const Json &, const std::string &path)`
// and `Json toJson() const`.
template <class T>
concept Record = requires(const T &t, const Json &j, const std::string &p)
{
    {
        T::fromJson(j, p)
        } -> std::same_as<T>;
    {
        t.toJson()
        } -> std::convertible_to<Json>;
};

template <class T> struct Codec;

template <> struct Codec<bool>
{
    static bool read(const Json &j, const std::string &path)
    {
        if (!j.is_boolean())
            fail(path, "expected a Bool, found " + typeName(j));
        return j.get<bool>();
    }
    static Json write(bool v) { return v; }
};

template <> struct Codec<qint64>
{
    static qint64 read(const Json &j, const std::string &path)
    {
        if (j.is_number_integer() && !j.is_number_unsigned())
            return j.get<qint64>();
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
                fail(path, "integer out of range");
            return static_cast<qint64>(u);
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            // A whole number written with a fraction part (2.0) is still an integer.
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
                return static_cast<qint64>(d);
            fail(path, "expected an integer, found a fraction");
        }
        fail(path, "expected an integer, found " + typeName(j));
    }
    static Json write(qint64 v) { return v; }
};

template <> struct Codec<int>
{
    static int read(const Json &j, const std::string &path)
    {
        const qint64 v = Codec<qint64>::read(j, path);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            fail(path, "integer out of range");
        return static_cast<int>(v);
    }
    static Json write(int v) { return v; }
};

template <> struct Codec<double>
{
    static double read(const Json &j, const std::string &path)
    {
        if (!j.is_number())
            fail(path, "expected a number, found " + typeName(j));
        return j.get<double>();
    }
    static Json write(double v)
    {
        if (!std::isfinite(v))
            throw JsonWriteError("cannot write a number that is not finite");
        return v;
    }
};

template <> struct Codec<QString>
{
    static QString read(const Json &j, const std::string &path)
    {
        if (!j.is_string())
            fail(path, "expected a text, found " + typeName(j));
        return QString::fromStdString(j.get_ref<const std::string &>());
    }
    static Json write(const QString &v) { return v.toStdString(); }
};

template <> struct Codec<QUuid>
{
    static QUuid read(const Json &j, const std::string &path)
    {
        if (!j.is_string())
            fail(path, "expected a UUID text, found " + typeName(j));
        const auto id = jsonkit::uuidFromText(QString::fromStdString(j.get_ref<const std::string &>()));
        if (!id)
            fail(path, "invalid UUID text");
        return *id;
    }
    static Json write(const QUuid &v) { return jsonkit::uuidText(v).toStdString(); }
};

template <TextEnum E> struct Codec<E>
{
    static E read(const Json &j, const std::string &path)
    {
        if (!j.is_string())
            fail(path, "expected a text, found " + typeName(j));
        const auto &text = j.get_ref<const std::string &>();
        const auto e = enumFromText<E>(text);
        if (!e)
            fail(path, "cannot initialize from invalid value " + text);
        return *e;
    }
    static Json write(E v) { return enumText(v); }
};

template <Record T> struct Codec<T>
{
    static T read(const Json &j, const std::string &path) { return T::fromJson(j, path); }
    static Json write(const T &v) { return v.toJson(); }
};

template <class T> struct Codec<std::vector<T>>
{
    static std::vector<T> read(const Json &j, const std::string &path)
    {
        if (!j.is_array())
            fail(path, "expected a list, found " + typeName(j));
        std::vector<T> out;
        out.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            out.push_back(Codec<T>::read(j[i], path + "[" + std::to_string(i) + "]"));
        return out;
    }
    static Json write(const std::vector<T> &v)
    {
        Json a = Json::array();
        for (const auto &e : v)
            a.push_back(Codec<T>::write(e));
        return a;
    }
};

} // namespace jsonkit

// Reads the fields of one JSON object.
class ObjectReader
{
public:
    // Fails unless j is an object.
    ObjectReader(const Json &j, std::string path);

    // Present and not null.
    bool has(const char *key) const;

    // Strict field: missing or null fails.
    template <class T> T req(const char *key) const
    {
        const Json *v = find(key);
        if (!v)
            jsonkit::fail(jsonkit::join(m_path, key), "required key is missing");
        return jsonkit::Codec<T>::read(*v, jsonkit::join(m_path, key));
    }

    // Lenient field: missing or null gives the default.
    template <class T> T get(const char *key, T fallback) const
    {
        const Json *v = find(key);
        if (!v)
            return fallback;
        return jsonkit::Codec<T>::read(*v, jsonkit::join(m_path, key));
    }

    // Lenient field whose default is made only when needed (a new id).
    template <class T, class F>
    requires std::invocable<F> T getOr(const char *key, F makeDefault)
    const
    {
        const Json *v = find(key);
        if (!v)
            return makeDefault();
        return jsonkit::Codec<T>::read(*v, jsonkit::join(m_path, key));
    }

    // Optional field: missing or null gives none.
    template <class T> std::optional<T> opt(const char *key) const
    {
        const Json *v = find(key);
        if (!v)
            return std::nullopt;
        return jsonkit::Codec<T>::read(*v, jsonkit::join(m_path, key));
    }

    const std::string &path() const { return m_path; }
    const Json *find(const char *key) const;

private:
    const Json &m_json;
    std::string m_path;
};

// Builds one JSON object with keys in the order they are put.
class ObjectWriter
{
public:
    template <class T> ObjectWriter &put(const char *key, const T &value)
    {
        m_json[key] = jsonkit::Codec<T>::write(value);
        return *this;
    }

    // Left out when empty.
    template <class T> ObjectWriter &put(const char *key, const std::optional<T> &value)
    {
        if (value)
            m_json[key] = jsonkit::Codec<T>::write(*value);
        return *this;
    }

    ObjectWriter &putJson(const char *key, Json value)
    {
        m_json[key] = std::move(value);
        return *this;
    }

    Json done() { return std::move(m_json); }

private:
    Json m_json = Json::object();
};

namespace jsonkit {

// Convenience for whole documents.
template <class T> T readJson(const Json &j, const std::string &path = {})
{
    return jsonkit::Codec<T>::read(j, path);
}

template <class T> Json writeJson(const T &v)
{
    return jsonkit::Codec<T>::write(v);
}

} // namespace jsonkit
