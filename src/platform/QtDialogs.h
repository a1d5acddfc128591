#pragma once

#include "Dialogs.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

class Preferences;

// Dialogs as Qt Widgets message boxes and file dialogs, run modally for the
// whole application.
//
// Alerts read like a finished desktop program's: the message in bold with the
// informative text below, about alertTextWidth wide so sentences do not wrap
// every few words, with the program's icon. Open and save panels start in the
// folder a request names, else in the folder last used (remembered in the
// preferences when given), else in Documents, and open large enough to show
// the file list's columns.
class QtDialogs : public Dialogs
{
public:
    static inline const QString lastFolderKey = QStringLiteral("ksv.lastPanelFolder");
    static constexpr int alertTextWidth = 420;
    static constexpr QSize panelSize { 900, 560 };

    // The dialogs sit over parent; over the active window when it is null.
    explicit QtDialogs(QWidget *parent = nullptr, Preferences *preferences = nullptr);

    int alert(const AlertRequest &request) override;
    QStringList openPanel(const OpenPanelRequest &request) override;
    std::optional<QString> savePanel(const SavePanelRequest &request) override;

    // The folder a panel opens in: the requested one when it exists, else the
    // last used one when it exists, else documents.
    static QString startFolder(const QString &requested, const QString &lastUsed, const QString &documents);
    QString lastFolder() const;

private:
    QWidget *dialogParent() const;
    QString panelFolder(const QString &requested) const;
    void rememberFolder(const QString &folder);

    QPointer<QWidget> m_parent;
    Preferences *m_preferences = nullptr;
    QString m_lastFolder;
};
