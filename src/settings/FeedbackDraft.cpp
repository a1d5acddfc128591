/*
 * Holds the Account tab's feedback text and sending state, and turns a send into one postFeedback
 * call whose callback records the outcome. setText, send and that callback each emit changed, so a
 * view reads text, sending and message again after each. While a send is under way canSend is
 * false, until the callback clears the sending flag.
 */
#include "FeedbackDraft.h"

#include "cloud/AuthManager.h"
#include "cloud/FeedbackSender.h"

#include <QPointer>

namespace {

bool isBlankOrTab(QChar c)
{
    // Whitespace that is not a line break.
    return c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QChar(0x2028) && c != QChar(0x2029)
        && c != QChar(0x0B) && c != QChar(0x0C) && c != QChar(0x85);
}

} // namespace

FeedbackDraft::FeedbackDraft(FeedbackSender &sender, AuthManager &auth, QObject *parent)
    : QObject(parent)
    , m_sender(sender)
    , m_auth(auth)
{
}

void FeedbackDraft::setText(const QString &text)
{
    // Setting the same text again emits no changed signal.
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}

bool FeedbackDraft::canSend() const
{
    return !m_sending && !trimmedMessage(m_text).isEmpty();
}

QString FeedbackDraft::trimmedMessage(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrTab(text[begin]))
        ++begin;
    while (end > begin && isBlankOrTab(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

void FeedbackDraft::send()
{
    m_sending = true;
    // The result line of an earlier send is cleared while this one is under way.
    m_message.reset();
    emit changed();
    const QString message = trimmedMessage(m_text);
    QString name;
    QString email;
    // Name and e-mail stay empty unless someone is signed in and a profile is loaded.
    if (m_auth.state() == AuthManager::State::authenticated && m_auth.profile()) {
        name = m_auth.profile()->displayName();
        email = m_auth.profile()->email;
    }
    m_sender.postFeedback(message, name, email, [guard = QPointer<FeedbackDraft>(this)](std::optional<FeedbackError> error) {
        // The draft may be destroyed before the sender answers; the QPointer then reads null and
        // the answer is dropped.
        if (!guard)
            return;
        if (!error) {
            guard->m_text.clear();
            guard->m_message = sentText;
        } else {
            guard->m_message = failedText;
        }
        guard->m_sending = false;
        emit guard->changed();
    });
}
