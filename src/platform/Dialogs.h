#pragma once

#include <QString>
#include <QStringList>

#include <optional>

enum class AlertStyle { Informational, Warning };

struct AlertRequest
{
    // The alert's main (bold) line and the sentence below it.
    QString title;
    QString informativeText;
    // In the order shown; the first is the default button unless the alert
    // is destructive. Empty gives one "OK".
    QStringList buttons;
    AlertStyle style = AlertStyle::Informational;
    // The button Escape presses when none is titled "Cancel" ("Keep"); -1 for none.
    int cancelButton = -1;
    // The first button destroys something (removes, clears, overwrites). It is
    // then never the default: Return, like Escape, chooses the cancel button,
    // so a key pressed out of habit keeps what is there.
    bool destructive = false;

    bool operator==(const AlertRequest &) const = default;
};

namespace dialogs {

// A question whose first button, action, destroys something (removes, clears,
// overwrites), and whose second, keep, leaves everything as it is: Return and
// Escape both choose keep.
AlertRequest destructiveQuestion(const QString &title, const QString &informativeText, const QString &action, const QString &keep,
    AlertStyle style = AlertStyle::Warning);

// The button Escape chooses: cancelButton, else the one titled "Cancel", else
// the only button; -1 for none.
int alertEscapeButton(const AlertRequest &request);
// The button Return chooses: the first, or for a destructive alert the one
// Escape chooses; -1 for none.
int alertDefaultButton(const AlertRequest &request);

} // namespace dialogs

struct OpenPanelRequest
{
    QString message;
    bool chooseFiles = true;
    bool chooseFolders = false;
    bool multipleSelection = false;
    // Qt name filters such as "JPEG images (*.jpg *.jpeg)"; empty allows every file.
    QStringList nameFilters;
    QString directory;

    bool operator==(const OpenPanelRequest &) const = default;
};

struct SavePanelRequest
{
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
