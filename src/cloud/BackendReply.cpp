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
        if (const Result<void> whole = checkWhole(reply, r.body); !whole) {
            r = {};
            r.outcome = Outcome::noAnswer;
            r.error = whole.error();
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

Result<void> BackendReply::checkWhole(const QNetworkReply &reply, const QByteArray &body)
{
    // Transport failures are the codes below 100; HTTP error statuses have
    // their own ranges above.
    const QNetworkReply::NetworkError error = reply.error();
    if (error != QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError)
        return Failure { QStringLiteral("The answer was cut off: ") + reply.errorString() };
    // A compressed body is declared in its compressed length.
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    const QVariant declared = reply.header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && (encoding.isEmpty() || encoding == "identity") && declared.toLongLong() != body.size())
        return Failure {
            QStringLiteral("The answer was cut off after %1 of %2 bytes.").arg(body.size()).arg(declared.toLongLong())
        };
    return {};
}

BackendReply BackendReply::refusedWith(const QString &why)
{
    BackendReply r;
    r.outcome = Outcome::refused;
    r.error = why;
    return r;
}

Result<void> BackendReply::check() const
{
    switch (outcome) {
    case Outcome::notHttp:
        return {};
    case Outcome::noAnswer:
    case Outcome::refused:
        return Failure { error };
    case Outcome::answered:
        break;
    }
    if (success())
        return {};
    return Failure { QStringLiteral("HTTP %1: ").arg(status)
        + texttools::firstCharacters(texttools::utf8Text(body).value_or(QString()), answerTextLimit) };
}
