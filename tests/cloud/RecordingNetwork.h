#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// A real network manager that notes the method and path of every request it
// sends, can let the test act at the moment a request goes out, and can take
// the computer offline for chosen requests.
class RecordingNetwork : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    // "POST /storage/v1/object/kestovaviewer-assets/<key>", in the order sent.
    QStringList sent;
    // Called with each line before its request goes out.
    std::function<void(const QString &)> beforeSending;
    // A line for which it answers true is noted but never reaches the
    // backend: the request ends in a network error, as when the computer
    // went offline just before it.
    std::function<bool(const QString &)> offlineFor;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override
    {
        const QString line = QString::fromLatin1(verb(op, request)) + QLatin1Char(' ') + request.url().path();
        sent << line;
        if (beforeSending)
            beforeSending(line);
        if (offlineFor && offlineFor(line)) {
            // No network handles this scheme: the reply fails without a connection.
            QUrl nowhere = request.url();
            nowhere.setScheme(QStringLiteral("offline"));
            QNetworkRequest unsent(request);
            unsent.setUrl(nowhere);
            return QNetworkAccessManager::createRequest(op, unsent, outgoingData);
        }
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    }

private:
    static QByteArray verb(Operation op, const QNetworkRequest &request)
    {
        switch (op) {
        case HeadOperation:
            return "HEAD";
        case GetOperation:
            return "GET";
        case PutOperation:
            return "PUT";
        case PostOperation:
            return "POST";
        case DeleteOperation:
            return "DELETE";
        default:
            return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
        }
    }
};
