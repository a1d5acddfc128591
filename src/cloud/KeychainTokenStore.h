#pragma once

#include "FileTokenStore.h"

#include <QObject>

// Tokens in the platform's secret service (through QtKeychain), one entry per
// key under the service "Kestova". Where the service fails or does not answer
// within a few seconds the private file takes the tokens instead; the file copy
// is removed again once the service stores them.
class KeychainTokenStore : public QObject, public TokenStore
{
    Q_OBJECT
public:
    static constexpr int answerWaitMs = 5'000;

    explicit KeychainTokenStore(const QString &fallbackFilePath = FileTokenStore::defaultFilePath(), QObject *parent = nullptr);

    void load(QObject *context, std::function<void(const StoredTokens &)> then) override;
    void save(const StoredTokens &tokens) override;
    void clear() override;

private:
    void noteUnavailable(const QString &why);

    FileTokenStore m_file;
    bool m_unavailableLogged = false;
};
