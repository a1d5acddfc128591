#pragma once

#include "TokenStore.h"

#include "platform/SaveRunner.h"

#include <chrono>
#include <optional>

// Tokens in a JSON file readable by its owner only (mode 0600). A write puts
// the new file beside the old one at once and lands it (flushed to disk and
// renamed over the old one) on a thread of its own, in the order written, so
// the calling thread never waits for the disk; read() answers with the newest
// tokens at once.
class FileTokenStore : public TokenStore
{
public:
    explicit FileTokenStore(const QString &filePath);
    // "<config location>/Kestova/session-tokens.json"
    static QString defaultFilePath();

    void load(QObject *context, std::function<void(const StoredTokens &)> then) override;
    void save(const StoredTokens &tokens) override;
    void clear() override;

    // The newest tokens written or removed here, else the file's.
    StoredTokens read() const;
    // False when the new file could not be written (logged); the old one
    // stays then.
    bool write(const StoredTokens &tokens);
    void remove();

    // Waits at most limit for the writes made so far to land; true when they
    // all have. The destructor waits so, 2 seconds at most.
    bool waitForSaves(std::chrono::milliseconds limit);

    const QString &filePath() const { return m_filePath; }

private:
    QString m_filePath;
    // What the file holds once the saves land, when this store wrote it.
    std::optional<StoredTokens> m_newest;
    SaveRunner m_saves;
};
