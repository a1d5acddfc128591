#pragma once

#include "app/FolioSession.h"

#include <QString>
#include <QStringList>

// Records the Folio operations in order ("new", "open <path>", "save <path>",
// "backup"); opens and saves answer with the scripted results, and a
// successful save makes its file the current Folio.
class FakeFolioSession : public FolioSession
{
public:
    QUrl currentFolioURL() const override { return current; }
    void newFolio() override { calls << QStringLiteral("new"); }
    FolioOpening openFolio(const QUrl &file) override
    {
        calls << QStringLiteral("open ") + file.toLocalFile();
        return openResult;
    }
    void saveFolio(const QUrl &file, std::function<void(bool ok)> done) override
    {
        calls << QStringLiteral("save ") + file.toLocalFile();
        if (saveResult)
            current = file;
        done(saveResult);
    }
    void writeBackup() override { calls << QStringLiteral("backup"); }

    QUrl current;
    FolioOpening openResult = FolioOpening::opened;
    bool saveResult = true;
    QStringList calls;
};
