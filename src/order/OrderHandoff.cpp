#include "OrderHandoff.h"

#include "OrderXml.h"

#include "cloud/AuthManager.h"
#include "cloud/BackendClient.h"
#include "model/SystemLog.h"
#include "store/ContentStore.h"
#include "store/TemporaryLeftovers.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// QTemporaryDir puts six letters or digits in place of the X's.
const QString kFolderPrefix = QStringLiteral("kestova-order-");

} // namespace

// One send under way: the temporary folder of its PDF, the order and the
// account as they were when the send started, and the object its requests
// answer to.
struct OrderHandoff::Run
{
    // Made owner-only by QTemporaryDir; removed with everything in it when the run ends.
    QTemporaryDir folder { QDir::tempPath() + QLatin1Char('/') + kFolderPrefix + QStringLiteral("XXXXXX") };
    CrmOrder order;
    // The signed-in user's id when Send was pressed; empty when nobody was.
    QString account;
    // Requests under way are aborted when it goes, so the hand-off itself may go at any time.
    std::unique_ptr<QObject, void (*)(QObject *)> context { new QObject, [](QObject *o) { o->deleteLater(); } };
};

namespace {

QString newUuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString objectKey(const QString &userId, const QString &objectName)
{
    return userId + QLatin1Char('/') + objectName;
}

// The account whose token a request sent now would carry. The token and the
// profile change together: signing out clears both, and a new sign-in shows
// its profile only once its token is stored.
QString signedInAccount(const AuthManager &auth)
{
    return auth.state() == AuthManager::State::authenticated && auth.profile() ? auth.profile()->id : QString();
}

} // namespace

OrderHandoff::OrderHandoff(
    ContentStore &store, BackendClient &backend, AuthManager &auth, OrderExportController::Writers writers, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_backend(backend)
    , m_auth(auth)
    , m_pdf(store)
    , m_requestTimeoutMs(BackendClient::transferTimeoutMs)
{
    m_pdf.setWriters(std::move(writers));
}

OrderHandoff::~OrderHandoff() = default;

int OrderHandoff::removeLeftovers(const QString &tempFolder, const QDateTime &now)
{
    static const QRegularExpression name(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(kFolderPrefix) + QStringLiteral("[A-Za-z0-9]{6}")));
    return temporaryleftovers::removeTemporaryLeftovers(tempFolder, name, LeftoverKind::folder, now);
}

BackendRequest OrderHandoff::uploadRequest(const QByteArray &pdf, const QString &userId, const QString &objectName) const
{
    // Every object name is new, so nothing is ever replaced.
    BackendRequest r = m_backend.createObject(bucket, objectKey(userId, objectName), pdf, QStringLiteral("application/pdf"));
    r.request.setTransferTimeout(m_requestTimeoutMs);
    // Without the sender's id there is no folder the backend would take the PDF into.
    if (!r.refused() && !BackendClient::isUuidText(userId))
        r.refusal = QStringLiteral("Not signed in.");
    return r;
}

BackendRequest OrderHandoff::insertRequest(const Json &row) const
{
    BackendRequest r = m_backend.insertRow(table, row);
    r.request.setTransferTimeout(m_requestTimeoutMs);
    if (!r.refused() && !crmorderrow::jsonNumbersFinite(row))
        r.refusal = notFiniteText;
    return r;
}

bool OrderHandoff::send(const QDateTime &now)
{
    if (m_run)
        return false;
    m_run = std::make_unique<Run>();
    emit sendingChanged(true);

    // The order is taken here, before the user can change the cart: the
    // PDF's (drawn later on the worker) and the row's with its XML, all with
    // the same moment.
    m_run->account = signedInAccount(m_auth);
    CrmOrder &order = m_run->order;
    order.lightBlueXml = orderxml::exportOrderXML(orderxml::orderXmlInput(m_store, now));
    order.cart = m_store.cart();
    order.totals = m_store.totals();
    order.currency = m_store.settings().currencyCode;
    order.moneyDecimals = m_store.settings().moneyDecimals();
    order.customerName = m_store.customerName();
    order.customerEmail = m_store.customerEmail();
    order.notes = m_store.orderNotes();
    order.priceAdjustment = m_store.priceAdjustment();

    if (!m_run->folder.isValid()) {
        insert();
        return true;
    }
    const QString path = m_run->folder.filePath(newUuidText() + QStringLiteral(".pdf"));
    // Answers only while this hand-off lives, so the run is still there.
    m_pdf.writeAndReadPDF(path, now, [this](const Result<QByteArray> &pdf) { pdfWritten(pdf); });
    return true;
}

bool OrderHandoff::senderSignedIn() const
{
    return signedInAccount(m_auth) == m_run->account;
}

BackendRequest OrderHandoff::fromSender(BackendRequest request) const
{
    // Built again after a renewed token, when another account may be signed in.
    if (!request.refused() && !senderSignedIn())
        request.refusal = accountGoneText;
    return request;
}

void OrderHandoff::pdfWritten(const Result<QByteArray> &pdf)
{
    // Without its PDF the order still goes, as the row alone.
    if (pdf)
        upload(*pdf);
    else
        insert();
}

void OrderHandoff::upload(const QByteArray &pdf)
{
    // The PDF took its time: another account may have signed in meanwhile.
    if (!senderSignedIn())
        return finishLater(failedText + accountGoneText);
    const QString objectName = newUuidText() + QStringLiteral(".pdf");
    const QString userId = m_run->account;
    m_auth.sendAuthorized([this, pdf, userId, objectName] { return fromSender(uploadRequest(pdf, userId, objectName)); },
        m_run->context.get(),
        [this, userId, objectName](const BackendReply &reply) {
            if (!senderSignedIn())
                return finish(failedText + accountGoneText);
            if (const Result<void> uploaded = reply.check(); !uploaded)
                systemlog::logSystem(uploadFailedLog + uploaded.error());
            else
                m_run->order.pdfPath = bucket + QLatin1Char('/') + objectKey(userId, objectName);
            insert();
        });
}

void OrderHandoff::insert()
{
    if (!senderSignedIn())
        return finishLater(failedText + accountGoneText);
    Json row;
    try {
        row = crmorderrow::crmOrderRow(m_run->order);
    } catch (const JsonWriteError &) {
        // A number JSON cannot carry: the row is never sent.
        return finishLater(failedText + notFiniteText);
    }
    m_auth.sendAuthorized([this, row] { return fromSender(insertRequest(row)); }, m_run->context.get(),
        [this](const BackendReply &reply) {
            const Result<void> inserted = checkRowReply(reply);
            finish(inserted ? sentText : failedText + inserted.error());
        });
}

Result<void> OrderHandoff::checkRowReply(const BackendReply &reply)
{
    // Said plainly rather than as "HTTP 413" or the transport's "Operation canceled".
    if (reply.answered() && reply.status == 413)
        return Failure { tooLargeText };
    if (reply.outcome == BackendReply::Outcome::noAnswer && reply.timedOut)
        return Failure { noAnswerText };
    return reply.check();
}

void OrderHandoff::finishLater(const QString &message)
{
    // The outcome arrives later, as every other outcome does.
    QMetaObject::invokeMethod(
        this, [this, message] { finish(message); }, Qt::QueuedConnection);
}

void OrderHandoff::finish(const QString &message)
{
    // The temporary PDF goes first, so that it is gone whatever the receivers
    // of the outcome do (an alert may wait for the user).
    m_run.reset();
    emit sendingChanged(false);
    emit finished(message);
}
