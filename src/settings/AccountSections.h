#pragma once

#include "SettingsContext.h"

#include <QString>

class FeedbackDraft;
class QWidget;
struct SyncStatus;

// The rows of the Account tab's sections: Account, Settings sync and Send
// feedback. They show what the account and sync engines publish and call
// their operations. A small value: the controls' handlers keep their own
// copies of it.
class AccountSections
{
public:
    static inline const QString backupKeepKey = QStringLiteral("ksv.backupKeep");
    static constexpr int minBackupKeep = 1;
    static constexpr int maxBackupKeep = 10;

    // The draft belongs to the pane, so that switching tabs keeps it.
    AccountSections(const SettingsContext &context, const AccountContext &account, FeedbackDraft &draft);

    QWidget *account() const;
    QWidget *sync() const;
    QWidget *feedback() const;

    // The stepper's title for a number of backups.
    static QString backupKeepText(int keep);
    // The status row's text for a sync status ("Synced " and the short time).
    static QString syncStatusText(const SyncStatus &status);

private:
    QWidget *profileRows() const;
    QWidget *backupStepper() const;
    QWidget *links() const;
    QWidget *statusView() const;

    SettingsContext m_context;
    AccountContext m_account;
    FeedbackDraft &m_draft;
};
