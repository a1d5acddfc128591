#include "BackendReply.h"

#include "TextTools.h"

#include <QNetworkReply>

BackendReply BackendReply::fromNetworkReply(QNetworkReply &reply)
{
    BackendReply r;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        // Error statuses also set reply.error(); an HTTP status means an answer arrived.
        r.outcome = Outcome::answered;
        r.status = status.toInt();
        r.body = reply.readAll();
        // ...but only whole when the connection held to its end and the body
        // is as long as declared. A cut answer is no answer.
        if (const std::optional<QString> cut = cutOff(reply, r.body)) {
            r = {};
            r.outcome = Outcome::noAnswer;
            r.error = *cut;
        }
    } else if (reply.error() != QNetworkReply::NoError) {
        r.outcome = Outcome::noAnswer;
        r.error = reply.errorString();
        // The only abort whose reply still reaches its owner is the time-out's:
        // a request is aborted otherwise only when its owner is gone.
        r.timedOut = reply.error() == QNetworkReply::OperationCanceledError;
    } else {
        r.outcome = Outcome::notHttp;
        r.body = reply.readAll();
    }
    return r;
}

std::optional<QString> BackendReply::cutOff(const QNetworkReply &reply, const QByteArray &body)
{
    // Transport failures are the codes below 100; HTTP error statuses have
    // their own ranges above.
    const QNetworkReply::NetworkError error = reply.error();
    if (error != QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError)
        return QStringLiteral("The answer was cut off: ") + reply.errorString();
    // A compressed body is declared in its compressed length.
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    const QVariant declared = reply.header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && (encoding.isEmpty() || encoding == "identity") && declared.toLongLong() != body.size())
        return QStringLiteral("The answer was cut off after %1 of %2 bytes.").arg(body.size()).arg(declared.toLongLong());
    return std::nullopt;
}

BackendReply BackendReply::refusedWith(const QString &why)
{
    BackendReply r;
    r.outcome = Outcome::refused;
    r.error = why;
    return r;
}

std::optional<QString> BackendReply::problem() const
{
    switch (outcome) {
    case Outcome::notHttp:
        return std::nullopt;
    case Outcome::noAnswer:
    case Outcome::refused:
        return error;
    case Outcome::answered:
        break;
    }
    if (success())
        return std::nullopt;
    return QStringLiteral("HTTP %1: ").arg(status)
        + texttools::firstCharacters(texttools::utf8Text(body).value_or(QString()), answerTextLimit);
}
