/*
 * Keeps the session's access and refresh tokens in a JSON file, saved through a SaveRunner with
 * owner-only permissions. Reads are answered from an in-memory copy of the last accepted write or
 * removal, and from the file only before either has happened. The TokenStore entry points map onto
 * read, write and remove, and load answers synchronously. m_newest changes only after the runner
 * accepted a save, so a failed write leaves reads returning the older tokens.
 */
#include "FileTokenStore.h"

#include "model/JsonKit.h"
#include "model/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

FileTokenStore::FileTokenStore(const QString &filePath)
    : m_filePath(filePath)
    , m_saves([](const QString &, const QString &error) { systemlog::logFailure(QStringLiteral("saving the session"), error); })
{
}

QString FileTokenStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Kestova/session-tokens.json");
}

void FileTokenStore::load(QObject *context, std::function<void(const StoredTokens &)> then)
{
    // then runs at once, before load returns, and only when a context is given.
    if (context)
        then(read());
}

void FileTokenStore::save(const StoredTokens &tokens)
{
    write(tokens);
}

void FileTokenStore::clear()
{
    remove();
}

StoredTokens FileTokenStore::read() const
{
    // After remove() this holds empty tokens, so a file whose deletion has not landed yet is not
    // read back.
    if (m_newest)
        return *m_newest;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    StoredTokens t;
    try {
        const Json j = jsonkit::parseJson(file.readAll());
        // A file that fails to parse, or parses to anything but an object, counts as no tokens; a
        // missing key gives an empty string.
        if (!j.is_object())
            return {};
        const ObjectReader r(j, {});
        t.accessToken = r.get<QString>(accessTokenKey.toUtf8().constData(), {});
        t.refreshToken = r.get<QString>(refreshTokenKey.toUtf8().constData(), {});
    } catch (const JsonReadError &) {
        return {};
    }
    return t;
}

bool FileTokenStore::write(const StoredTokens &tokens)
{
    // Creates the parent folder first so the first save on a fresh system has somewhere to land.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    const Json j = ObjectWriter()
                       .put(accessTokenKey.toUtf8().constData(), tokens.accessToken)
                       .put(refreshTokenKey.toUtf8().constData(), tokens.refreshToken)
                       .done();
    // Owner-only before a single byte of the tokens is written.
    if (const Result<void> written = m_saves.save(m_filePath, jsonkit::dumpJson(j), AtomicFile::Permissions::ownerOnly);
        !written) {
        systemlog::logFailure(QStringLiteral("saving the session"), written.error());
        return false;
    }
    m_newest = tokens;
    return true;
}

void FileTokenStore::remove()
{
    m_saves.remove(m_filePath);
    m_newest = StoredTokens {};
}

bool FileTokenStore::waitForSaves(std::chrono::milliseconds limit)
{
    return m_saves.waitForSaves(limit);
}
