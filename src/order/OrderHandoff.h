#pragma once

#include "CrmOrderRow.h"
#include "OrderExportController.h"
#include "OrderTexts.h"

#include "cloud/BackendReply.h"
#include "cloud/BackendRequest.h"
#include "model/Result.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class AuthManager;
class BackendClient;
class ContentStore;

// Sends the current order to the Kestova CRM: the order PDF into the
// signed-in user's folder of the "incoming-orders" bucket, then one row with
// the customer, the lines, the totals, the notes and the Light Blue XML into
// "incoming_orders", where the order service picks it up. Both requests carry
// the token of the account that pressed Send, so every order belongs to the
// studio that sent it: once that account is no longer the one signed in,
// nothing more is sent and the send fails.
//
// It lives as long as the program, not as long as the cart sheet: closing the
// sheet while an order is on its way neither stops the send nor loses its
// outcome. One send runs at a time; nothing cancels it.
//
// The main thread never waits for the PDF: it is drawn, written and read back
// on a worker of the hand-off's own OrderExportController, and the requests
// go once it has answered. A hand-off that goes meanwhile hears nothing more.
class OrderHandoff : public QObject
{
    Q_OBJECT
public:
    static inline const QString bucket = QStringLiteral("incoming-orders");
    static inline const QString table = QStringLiteral("incoming_orders");
    static inline const QString sentText = QStringLiteral("Sent to CRM — finalise it there next time you log in.");
    static inline const QString failedText = QStringLiteral("Couldn't send to CRM: ");
    static inline const QString &notFiniteText = notFiniteAmountText;
    static inline const QString uploadFailedLog = QStringLiteral("CRM PDF upload failed (continuing without it): ");
    static inline const QString tooLargeText = QStringLiteral("The order is too large for Kestova CRM.");
    static inline const QString noAnswerText = QStringLiteral("Kestova CRM did not answer.");
    static inline const QString accountGoneText = QStringLiteral("The account that sent the order is no longer signed in.");

    // writers make the temporary PDF (OrderExportController's own unless
    // replaced; tests hold or fail the write with them).
    OrderHandoff(ContentStore &store, BackendClient &backend, AuthManager &auth,
        OrderExportController::Writers writers = OrderExportController::Writers::standard(), QObject *parent = nullptr);
    ~OrderHandoff() override;

    bool sending() const { return m_run != nullptr; }

    // Removes the temporary order folders that a killed run left in
    // tempFolder, by their own name, when unchanged for an hour before now.
    static int removeLeftovers(const QString &tempFolder, const QDateTime &now);

    // Takes the order as it is now, for the PDF (written into a temporary
    // folder of its own in the background), for the row and its XML, and the
    // signed-in account it goes to, then returns; the requests go once the
    // PDF is written, or without it when none could be. False, doing nothing, while another send runs, the PDF's
    // writing included.
    bool send(const QDateTime &now = QDateTime::currentDateTime());

    // The two requests, without the user's token (added when they are sent).
    // The PDF goes to "<user id>/<object name>": the sender's own folder, the
    // only one the backend lets the sender drop a PDF into, and the one the
    // row's pdf_path must name. The upload is refused without a user id.
    BackendRequest uploadRequest(const QByteArray &pdf, const QString &userId, const QString &objectName) const;
    // Refused when the row holds a number JSON cannot carry.
    BackendRequest insertRequest(const Json &row) const;

    // How long each request may go without progress before it counts as not
    // answered (the backend client's time-out unless set).
    void setRequestTimeout(int milliseconds) { m_requestTimeoutMs = milliseconds; }

    // Whether the row's request went through; if not, what went wrong, as the
    // user reads it.
    static Result<void> checkRowReply(const BackendReply &reply);

signals:
    void sendingChanged(bool sending);
    // The outcome as the user reads it; the temporary PDF is gone by then.
    void finished(const QString &message);

private:
    struct Run;

    void pdfWritten(const Result<QByteArray> &pdf);
    void upload(const QByteArray &pdf);
    void insert();
    // Whether the account that pressed Send is still the one signed in, so
    // that the requests would carry its token.
    bool senderSignedIn() const;
    // The request, refused unless the sender is still signed in.
    BackendRequest fromSender(BackendRequest request) const;
    void finish(const QString &message);
    // The same, from the event loop: never inside the call that started it.
    void finishLater(const QString &message);

    ContentStore &m_store;
    BackendClient &m_backend;
    AuthManager &m_auth;
    std::unique_ptr<Run> m_run;
    // After m_run: going, it waits its bounded while for a PDF under way
    // before the run's folder is removed, and drops the PDF's answer.
    OrderExportController m_pdf;
    int m_requestTimeoutMs;
};
