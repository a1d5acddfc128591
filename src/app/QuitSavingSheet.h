#pragma once

#include <QDialog>

// Shown over the main window when quitting waits for the last changes to be
// saved for longer than a moment (a slow or busy disk): says so, and offers
// to quit at once, at the risk of losing the newest changes. It goes by
// itself when the saves have landed; Escape does not take it away.
class QuitSavingSheet : public QDialog
{
    Q_OBJECT
public:
    static inline const QString messageText = QStringLiteral("Saving your latest changes…");
    static inline const QString detailText
        = QStringLiteral("Kestova quits as soon as they are saved. If you quit now, your newest changes may be lost.");
    static inline const QString quitAnywayText = QStringLiteral("Quit Anyway");

    explicit QuitSavingSheet(QWidget *parent);

    void reject() override;

signals:
    void quitAnywayRequested();
};
