#pragma once

#include "platform/Dialogs.h"

#include <deque>
#include <vector>

// Dialogs for tests: answers from scripted queues, oldest first, and records
// every request. An empty queue answers as if the user cancelled (-1, no
// paths, no file).
class FakeDialogs : public Dialogs
{
public:
    // Answers that stand for a key pressed on the alert: the button Return or
    // Escape chooses for that request (-1 where the key chooses none).
    static constexpr int pressReturn = -100;
    static constexpr int pressEscape = -101;

    int alert(const AlertRequest &request) override;
    QStringList openPanel(const OpenPanelRequest &request) override;
    std::optional<QString> savePanel(const SavePanelRequest &request) override;

    std::deque<int> alertAnswers;
    std::deque<QStringList> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;

    std::vector<AlertRequest> alerts;
    std::vector<OpenPanelRequest> openRequests;
    std::vector<SavePanelRequest> saveRequests;
};
