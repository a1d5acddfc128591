/*
 * Stores the session tokens in the desktop secret service through QtKeychain and falls back to a
 * private file through FileTokenStore when the service fails. Each keychain call goes through
 * runJob, which gives one callback per job: the job's answer or a timeout error. Loads and saves
 * chain the two keys, starting the second job only after the first has answered. A keychain save
 * that succeeds removes the file and one that fails writes it, and load reads the file whenever
 * the keychain does not yield both tokens.
 */
#include "KeychainTokenStore.h"

#include "model/SystemLog.h"

#include <QPointer>
#include <QTimer>

#include <memory>

#include <qt6keychain/keychain.h>

namespace {

const QString serviceName = QStringLiteral("Kestova");

using JobDone = std::function<void(QKeychain::Error, const QString &errorText, const QString &data)>;

// Starts the job and calls done exactly once: with its answer, or with
// OtherError when the secret service has not answered in time.
void runJob(QKeychain::Job *job, QObject *context, JobDone done)
{
    // The flag is shared by the finished handler and the timer, so whichever of them fires second
    // is ignored.
    auto called = std::make_shared<bool>(false);
    auto once = [called, done = std::move(done)](QKeychain::Error e, const QString &errorText, const QString &data) {
        if (*called)
            return;
        *called = true;
        done(e, errorText, data);
    };
    // With context as the receiver, the answer is dropped if that object is destroyed first.
    QObject::connect(job, &QKeychain::Job::finished, context, [once](QKeychain::Job *j) {
        QString data;
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(j))
            data = read->textData();
        once(j->error(), j->errorString(), data);
    });
    // The timer is also bound to context; if the job answers after the timeout, once ignores that
    // answer.
    QTimer::singleShot(KeychainTokenStore::answerWaitMs, context,
        [once] { once(QKeychain::OtherError, QStringLiteral("the secret service did not answer"), {}); });
    // With auto-delete on, the job frees itself after it finishes, and no pointer to it is kept
    // here.
    job->setAutoDelete(true);
    job->start();
}

QKeychain::Job *readJob(const QString &key)
{
    auto *job = new QKeychain::ReadPasswordJob(serviceName);
    job->setKey(key);
    return job;
}

QKeychain::Job *writeJob(const QString &key, const QString &value)
{
    auto *job = new QKeychain::WritePasswordJob(serviceName);
    job->setKey(key);
    job->setTextData(value);
    return job;
}

QKeychain::Job *deleteJob(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(serviceName);
    job->setKey(key);
    return job;
}

} // namespace

KeychainTokenStore::KeychainTokenStore(const QString &fallbackFilePath, QObject *parent)
    : QObject(parent)
    , m_file(fallbackFilePath)
{
}

void KeychainTokenStore::noteUnavailable(const QString &why)
{
    // Only the first failure per store is logged, so a broken service does not flood the log;
    // later calls still fall back to the file.
    if (!m_unavailableLogged)
        systemlog::logFailure(QStringLiteral("secret store"), why + QStringLiteral("; keeping the session in a private file"));
    m_unavailableLogged = true;
}

void KeychainTokenStore::load(QObject *context, std::function<void(const StoredTokens &)> then)
{
    // QPointer watches the caller's context, so then is skipped if that object was destroyed while
    // the jobs ran.
    QPointer<QObject> guard(context);
    auto finish = [this, guard, then = std::move(then)](const StoredTokens &t) {
        if (guard)
            then(t);
    };
    runJob(readJob(accessTokenKey), this, [this, finish](QKeychain::Error e1, const QString &err1, const QString &access) {
        runJob(readJob(refreshTokenKey), this,
            [this, finish, e1, err1, access](QKeychain::Error e2, const QString &err2, const QString &refresh) {
                // An empty refresh token counts as no session even when both reads succeeded; the
                // access token alone may be empty.
                if (e1 == QKeychain::NoError && e2 == QKeychain::NoError && !refresh.isEmpty()) {
                    finish({ access, refresh });
                    return;
                }
                // EntryNotFound is not a service failure, so only other errors are logged, and the
                // first key's error takes precedence; either way the file is read.
                if (e1 != QKeychain::NoError && e1 != QKeychain::EntryNotFound)
                    noteUnavailable(err1);
                else if (e2 != QKeychain::NoError && e2 != QKeychain::EntryNotFound)
                    noteUnavailable(err2);
                // Tokens saved while the service was unavailable live in the file.
                finish(m_file.read());
            });
    });
}

void KeychainTokenStore::save(const StoredTokens &tokens)
{
    runJob(writeJob(accessTokenKey, tokens.accessToken), this,
        [this, tokens](QKeychain::Error e1, const QString &err1, const QString &) {
            runJob(writeJob(refreshTokenKey, tokens.refreshToken), this,
                [this, tokens, e1, err1](QKeychain::Error e2, const QString &err2, const QString &) {
                    if (e1 == QKeychain::NoError && e2 == QKeychain::NoError) {
                        m_file.remove();
                        return;
                    }
                    // The first failing key's error text is logged, and both tokens go to the file
                    // together.
                    noteUnavailable(e1 != QKeychain::NoError ? err1 : err2);
                    m_file.write(tokens);
                });
        });
}

void KeychainTokenStore::clear()
{
    // The file is removed at once; the two keychain deletes run side by side, and their results,
    // timeouts included, are ignored.
    m_file.remove();
    runJob(deleteJob(accessTokenKey), this, [](QKeychain::Error, const QString &, const QString &) {});
    runJob(deleteJob(refreshTokenKey), this, [](QKeychain::Error, const QString &, const QString &) {});
}
