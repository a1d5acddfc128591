#pragma once

#include "StudioSync.h"

// Stands in for the studio settings sync while the program has none: always
// idle, keeps the row id, starts nothing.
class NoStudioSync : public StudioSync
{
    Q_OBJECT
public:
    using StudioSync::StudioSync;

    SyncStatus status() const override { return {}; }
    void setRowID(const QString &rowID) override { m_rowID = rowID; }
    void sync() override {}

    const QString &rowID() const { return m_rowID; }

private:
    QString m_rowID = QStringLiteral("studio");
};
