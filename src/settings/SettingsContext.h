#pragma once

#include <QUrl>

#include <functional>

class ContentStore;
class Dialogs;
class QWidget;

// What the settings pane works with; everything must outlive the pane.
struct SettingsContext
{
    ContentStore &store;
    Dialogs &dialogs;
    // Shows a folder in the file browser.
    std::function<void(const QUrl &)> openFolder;
    // The account tab's content until that tab has its own sections; none
    // leaves the tab empty.
    std::function<QWidget *()> accountPlaceholder;
};
