#pragma once

#include <QObject>
#include <QString>

#include <optional>

class AuthManager;
class FeedbackSender;

// The feedback form of the Account tab: the text being written, whether a
// send is under way and the result line under the editor. It lives as long
// as the settings pane, so switching tabs keeps the text.
class FeedbackDraft : public QObject
{
    Q_OBJECT
public:
    static inline const QString sentText = QStringLiteral("Thanks! Your feedback was sent.");
    static inline const QString failedText = QStringLiteral("Couldn't send right now — please try again.");

    FeedbackDraft(FeedbackSender &sender, AuthManager &auth, QObject *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    bool sending() const { return m_sending; }
    const std::optional<QString> &message() const { return m_message; }
    // Something other than blanks and tabs is written and nothing is being sent.
    bool canSend() const;

    // Sends the text, trimmed of blanks and tabs at both ends (line breaks
    // kept), with the signed-in name and e-mail (empty when nobody is signed
    // in). Success empties the text; a failure keeps it.
    void send();

    // The text without blanks and tabs at either end.
    static QString trimmedMessage(const QString &text);

signals:
    void changed();

private:
    FeedbackSender &m_sender;
    AuthManager &m_auth;
    QString m_text;
    bool m_sending = false;
    std::optional<QString> m_message;
};
