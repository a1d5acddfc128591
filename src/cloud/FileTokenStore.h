#pragma once

#include "TokenStore.h"

// Tokens in a JSON file readable by its owner only (mode 0600).
class FileTokenStore : public TokenStore
{
public:
    explicit FileTokenStore(const QString &filePath);
    // "<config location>/Kestova/session-tokens.json"
    static QString defaultFilePath();

    void load(QObject *context, std::function<void(const StoredTokens &)> then) override;
    void save(const StoredTokens &tokens) override;
    void clear() override;

    StoredTokens read() const;
    bool write(const StoredTokens &tokens);
    void remove();

    const QString &filePath() const { return m_filePath; }

private:
    QString m_filePath;
};
