#pragma once

#include "platform/FileReveal.h"

#include <functional>
#include <optional>

class AuthManager;
class ContentStore;
class Dialogs;
class FeedbackSender;
class Preferences;
class QWidget;
class StudioSync;

// What the Account tab works with; everything must outlive the pane.
struct AccountContext
{
    AuthManager &auth;
    StudioSync &sync;
    FeedbackSender &feedback;
    // This computer's preferences ("ksv.backupKeep").
    Preferences &preferences;
    // Asks the main window for the welcome guide.
    std::function<void()> showWelcome;
};

// What the settings pane works with; everything must outlive the pane.
struct SettingsContext
{
    ContentStore &store;
    Dialogs &dialogs;
    // Opens a folder in the file browser; the failure callback runs when
    // nothing could open it.
    RevealFile openFolder;
    // The account, sync and feedback services; none leaves the Account tab
    // empty.
    std::optional<AccountContext> account;
};
