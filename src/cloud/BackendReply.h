#pragma once

#include <QByteArray>
#include <QString>

class QNetworkReply;

// What came back for one request.
struct BackendReply
{
    enum class Outcome {
        answered, // an HTTP answer with a status (any status)
        noAnswer, // transport failure: no connection, time-out, host not reachable
        notHttp,  // finished without an HTTP status
        refused,  // never sent (see BackendRequest::refusal)
    };

    Outcome outcome = Outcome::noAnswer;
    int status = 0;
    QByteArray body;
    QString error; // transport error or refusal text

    bool answered() const { return outcome == Outcome::answered; }
    bool success() const { return answered() && status >= 200 && status <= 299; }

    static BackendReply fromNetworkReply(QNetworkReply &reply);
    static BackendReply refusedWith(const QString &why);
};
