/*
 * Sends user feedback as an insert into app_feedback and turns the backend's reply into an
 * optional error. feedbackRequest builds the row with name, e-mail, message and version label.
 * postFeedback sends it and hands readAnswer's result to the caller's callback, where none means
 * the backend took it.
 */
#include "FeedbackSender.h"

#include "TextTools.h"
#include "VersionInfo.h"

FeedbackSender::FeedbackSender(BackendClient &backend, QObject *parent)
    : QObject(parent)
    , m_backend(backend)
{
}

BackendRequest FeedbackSender::feedbackRequest(const QString &message, const QString &name, const QString &email) const
{
    const Json row = ObjectWriter()
                         .put("name", name)
                         .put("email", email)
                         .put("message", message)
                         .put("app_version", versioninfo::versionLabel())
                         .done();
    return m_backend.insertRow(QStringLiteral("app_feedback"), row);
}

std::optional<FeedbackError> FeedbackSender::readAnswer(const BackendReply &reply)
{
    // No answer or a refused request is a transport error with code -1 and the platform's error
    // text; notHttp and answered fall through to the success check.
    switch (reply.outcome) {
    case BackendReply::Outcome::noAnswer:
    case BackendReply::Outcome::refused:
        return FeedbackError { FeedbackError::Kind::transport, -1, reply.error };
    case BackendReply::Outcome::notHttp:
    case BackendReply::Outcome::answered:
        break;
    }
    if (reply.success())
        return std::nullopt;
    // A body that is empty or not UTF-8 becomes "Send failed". A 409 whose body reads "duplicate"
    // yields refused, 409, "duplicate"; a failed notHttp reply gets code -1.
    QString text = texttools::utf8Text(reply.body).value_or(QString());
    if (text.isEmpty())
        text = QStringLiteral("Send failed");
    return FeedbackError { FeedbackError::Kind::refused, reply.answered() ? reply.status : -1, text };
}

void FeedbackSender::postFeedback(
    const QString &message, const QString &name, const QString &email, std::function<void(std::optional<FeedbackError>)> then)
{
    m_backend.send(feedbackRequest(message, name, email), this,
        [then = std::move(then)](const BackendReply &reply) { then(readAnswer(reply)); });
}
