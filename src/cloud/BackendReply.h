#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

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

    // What went wrong, for the requests that only care whether they went
    // through (settings sync, order hand-off): none for a status in 200-299 or
    // an answer that is not HTTP; "HTTP <code>: " and the first 200 characters
    // of the body (none of it when it is not UTF-8) for another status; the
    // transport error or the refusal otherwise.
    std::optional<QString> problem() const;

    static BackendReply fromNetworkReply(QNetworkReply &reply);
    // Why an answer with a status is not whole: the connection failed before
    // its end, or the body is not as long as its Content-Length; none when
    // it is whole.
    static std::optional<QString> cutOff(const QNetworkReply &reply, const QByteArray &body);
    static BackendReply refusedWith(const QString &why);
};
