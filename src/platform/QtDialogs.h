#pragma once

#include "Dialogs.h"

#include <QPointer>
#include <QWidget>

// Dialogs as Qt Widgets message boxes and file dialogs, run modally for the
// whole application.
class QtDialogs : public Dialogs
{
public:
    // The dialogs sit over parent; over the active window when it is null.
    explicit QtDialogs(QWidget *parent = nullptr);

    int alert(const AlertRequest &request) override;
    QStringList openPanel(const OpenPanelRequest &request) override;
    std::optional<QString> savePanel(const SavePanelRequest &request) override;

private:
    QWidget *dialogParent() const;

    QPointer<QWidget> m_parent;
};
