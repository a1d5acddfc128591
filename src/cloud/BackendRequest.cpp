/*
 * Renders a BackendRequest as text for logs and test failures with credentials hidden. dump()
 * writes the method and encoded URL, then one line per raw header, then the body after a blank
 * line, then the refusal when there is one. A body that parses as JSON is passed through
 * maskSecrets, which walks objects and arrays and overwrites every value under a secret key. For
 * example, {"user":{"password":"x"}} becomes {"user":{"password":"•••"}}.
 */
#include "BackendRequest.h"

#include "model/JsonKit.h"

#include <array>
#include <string_view>

namespace {

void maskSecrets(Json &j)
{
    // The whole value under a matching key is replaced, even when it is an object or array, so
    // nothing nested inside it is shown.
    static constexpr std::array<std::string_view, 3> secretKeys { "password", "access_token", "refresh_token" };
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool secret = false;
            for (auto k : secretKeys)
                secret = secret || it.key() == k;
            if (secret)
                it.value() = "•••";
            else
                maskSecrets(it.value());
        }
    } else if (j.is_array()) {
        for (auto &e : j)
            maskSecrets(e);
    }
}

} // namespace

QString BackendRequest::dump() const
{
    QString out = QString::fromLatin1(method) + QLatin1Char(' ') + QString::fromUtf8(request.url().toEncoded());
    const auto names = request.rawHeaderList();
    for (const QByteArray &name : names) {
        QString value = QString::fromUtf8(request.rawHeader(name));
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0)
            value = value.startsWith(QLatin1String("Bearer ")) ? QStringLiteral("Bearer •••") : QStringLiteral("•••");
        out += QLatin1Char('\n') + QString::fromLatin1(name) + QStringLiteral(": ") + value;
    }
    if (!body.isEmpty()) {
        QString bodyText;
        try {
            Json j = jsonkit::parseJson(body);
            maskSecrets(j);
            bodyText = QString::fromUtf8(jsonkit::dumpJson(j));
        } catch (const std::exception &) {
            // A body that does not parse as JSON is never printed, only its size; a 12-byte form
            // body shows as "<12 bytes>".
            bodyText = QStringLiteral("<%1 bytes>").arg(body.size());
        }
        out += QStringLiteral("\n\n") + bodyText;
    }
    if (refused())
        out += QStringLiteral("\n(refused: ") + refusal + QLatin1Char(')');
    return out;
}
