#pragma once

#include "BackendClient.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Why a feedback message was not taken.
struct FeedbackError
{
    enum class Kind {
        refused, // the backend answered outside 200-299, or not over HTTP
        transport, // no answer at all: the platform's error text
    };

    Kind kind = Kind::refused;
    int code = -1; // the HTTP status; -1 when the answer was not HTTP
    QString description; // the answer's text, "Send failed", or the platform's error

    bool operator==(const FeedbackError &) const = default;
};

// Sends the photographer's free-text feedback to the backend's
// "app_feedback" table with the sender's name and e-mail address and the
// program's version label. One request; nothing is retried or queued, so the
// caller keeps the text until the send succeeded.
class FeedbackSender : public QObject
{
    Q_OBJECT
public:
    explicit FeedbackSender(BackendClient &backend, QObject *parent = nullptr);

    // then receives none when the backend took the message.
    void postFeedback(const QString &message, const QString &name, const QString &email,
        std::function<void(std::optional<FeedbackError>)> then);

    BackendRequest feedbackRequest(const QString &message, const QString &name, const QString &email) const;
    // The outcome of one answer.
    static std::optional<FeedbackError> readAnswer(const BackendReply &reply);

private:
    BackendClient &m_backend;
};
