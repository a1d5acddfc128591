#pragma once

#include "cloud/StudioSync.h"

// A studio sync whose status the test sets; counts the syncs asked for.
class FakeStudioSync : public StudioSync
{
    Q_OBJECT
public:
    SyncStatus status() const override { return m_status; }
    void setRowID(const QString &rowID) override { this->rowID = rowID; }
    void sync() override { ++syncs; }
    void forceUpload() override { ++uploads; }
    void forceDownload() override { ++downloads; }

    void setStatus(const SyncStatus &status)
    {
        m_status = status;
        emit statusChanged();
    }

    QString rowID = QStringLiteral("studio");
    int syncs = 0;
    int uploads = 0;
    int downloads = 0;

private:
    SyncStatus m_status;
};
