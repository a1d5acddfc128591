#pragma once

#include <QString>
#include <QStringList>

#include <optional>

enum class AlertStyle { Informational, Warning };

struct AlertRequest {
    // The alert's main (bold) line and the sentence below it.
    QString title;
    QString informativeText;
    // In the order shown; the first is the default button. Empty gives one "OK".
    QStringList buttons;
    AlertStyle style = AlertStyle::Informational;
    // The button Escape presses when none is titled "Cancel" ("Keep"); -1 for none.
    int cancelButton = -1;

    bool operator==(const AlertRequest &) const = default;
};

struct OpenPanelRequest {
    QString message;
    bool chooseFiles = true;
    bool chooseFolders = false;
    bool multipleSelection = false;
    // Qt name filters such as "JPEG images (*.jpg *.jpeg)"; empty allows every file.
    QStringList nameFilters;
    QString directory;

    bool operator==(const OpenPanelRequest &) const = default;
};

struct SavePanelRequest {
    QString message;
    QString proposedName;
    QStringList nameFilters;
    // Added to a typed name that has no extension, without the dot ("qfo").
    QString defaultSuffix;
    QString directory;

    bool operator==(const SavePanelRequest &) const = default;
};

// Alerts and file panels, all application-modal on the main thread. Owners
// receive a Dialogs& so tests can script the answers (FakeDialogs).
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // Index of the chosen button (0 = the first), or -1 when none was chosen.
    virtual int alert(const AlertRequest &request) = 0;
    // Absolute paths of the chosen files or folders; empty when cancelled.
    virtual QStringList openPanel(const OpenPanelRequest &request) = 0;
    // Absolute path of the chosen file; none when cancelled.
    virtual std::optional<QString> savePanel(const SavePanelRequest &request) = 0;
};
