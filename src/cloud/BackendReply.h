#pragma once

#include "model/Result.h"

#include <QByteArray>
#include <QString>

class QNetworkReply;

// What came back for one request.
struct BackendReply
{
    enum class Outcome {
        answered, // a whole HTTP answer with a status (any status)
        noAnswer, // transport failure: no connection, time-out, host not reachable,
                  // or an answer whose body was cut off
        notHttp, // finished without an HTTP status
        refused, // never sent (see BackendRequest::refusal)
    };

    Outcome outcome = Outcome::noAnswer;
    int status = 0;
    QByteArray body;
    QString error; // transport error or refusal text
    // No answer came before the request's time-out (the transport gave up).
    bool timedOut = false;

    bool answered() const { return outcome == Outcome::answered; }
    bool success() const { return answered() && status >= 200 && status <= 299; }

    static constexpr int answerTextLimit = 200; // characters

    // Whether the request went through, for the requests that only care about
    // that (settings sync, order hand-off): a success for a status in 200-299
    // or an answer that is not HTTP; otherwise what went wrong, "HTTP <code>: "
    // and the first 200 characters of the body (none of it when it is not
    // UTF-8) for another status, the transport error or the refusal otherwise.
    Result<void> check() const;

    static BackendReply fromNetworkReply(QNetworkReply &reply);
    // Whether an answer with a status is whole; if not, why: the connection
    // failed before its end, or the body is not as long as its Content-Length.
    static Result<void> checkWhole(const QNetworkReply &reply, const QByteArray &body);
    static BackendReply refusedWith(const QString &why);
};
