/*
 * Implements the non-template parts of the JSON kit: UUID text in and out, guarded parsing,
 * compact dumping, error paths and the object reader's key lookup. Parsing first checks bracket
 * depth and then hands the bytes to nlohmann. Every read failure surfaces as JsonReadError
 * carrying a dotted path such as "cells[2].x".
 */
#include "JsonKit.h"

#include "JsonNesting.h"

namespace jsonkit {

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromText(const QString &text)
{
    // The character check runs before QUuid::fromString, so only the bare 8-4-4-4-12 form is taken
    // and braced or other forms are refused.
    if (text.size() != 36)
        return std::nullopt;
    for (int i = 0; i < 36; ++i) {
        const QChar c = text.at(i);
        const bool dash = (i == 8 || i == 13 || i == 18 || i == 23);
        if (dash) {
            if (c != QLatin1Char('-'))
                return std::nullopt;
        } else if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                       || (c >= QLatin1Char('A') && c <= QLatin1Char('F')))) {
            return std::nullopt;
        }
    }
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

// Refuses, as malformed, arrays and objects nested deeper than kMaxJsonDepth.
Json parseJson(const QByteArray &bytes)
{
    // Counted before parsing: a document that deep is refused before any of
    // it is built.
    if (jsonnesting::jsonNestingDepth(std::string_view(bytes.constData(), std::size_t(bytes.size()))) > kMaxJsonDepth)
        throw JsonReadError("malformed JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    try {
        return Json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const Json::exception &e) {
        throw JsonReadError(std::string("malformed JSON: ") + e.what());
    }
}

QByteArray dumpJson(const Json &j)
{
    // Invalid UTF-8 in a text is replaced rather than aborting a save.
    const std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

void fail(const std::string &path, const std::string &what)
{
    // An empty path means the failure is in the top-level value, which is reported as "(root)".
    throw JsonReadError((path.empty() ? std::string("(root)") : path) + ": " + what);
}

std::string join(const std::string &path, const char *key)
{
    // Key "x" under "cells[2]" becomes "cells[2].x"; at the root it is just "x".
    return path.empty() ? std::string(key) : path + "." + key;
}

std::string typeName(const Json &j)
{
    return j.type_name();
}

} // namespace jsonkit

ObjectReader::ObjectReader(const Json &j, std::string path)
    : m_json(j)
    , m_path(std::move(path))
{
    if (!j.is_object())
        jsonkit::fail(m_path, "expected an object, found " + jsonkit::typeName(j));
}

bool ObjectReader::has(const char *key) const
{
    return find(key) != nullptr;
}

const Json *ObjectReader::find(const char *key) const
{
    const auto it = m_json.find(key);
    // A null value counts as absent, so req fails on it while get, getOr and opt fall back. The
    // returned pointer points into the read JSON and lives only as long as that JSON does.
    if (it == m_json.end() || it->is_null())
        return nullptr;
    return &*it;
}
