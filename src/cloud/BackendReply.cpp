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
    } else if (reply.error() != QNetworkReply::NoError) {
        r.outcome = Outcome::noAnswer;
        r.error = reply.errorString();
    } else {
        r.outcome = Outcome::notHttp;
        r.body = reply.readAll();
    }
    return r;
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
    return QStringLiteral("HTTP %1: ").arg(status) + firstCharacters(utf8Text(body).value_or(QString()), answerTextLimit);
}
