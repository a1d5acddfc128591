/*
 * Records each dialog request, then answers it with the oldest scripted answer from that dialog's
 * queue, or with a cancel-like fallback once the queue is empty.
 */
#include "FakeDialogs.h"

namespace {

// Moves the front value out rather than copying it; an empty queue gives back the fallback and
// stays empty.
template <typename T> T takeFront(std::deque<T> &queue, T fallback)
{
    if (queue.empty())
        return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

} // namespace

int FakeDialogs::alert(const AlertRequest &request)
{
    alerts.push_back(request);
    // pressReturn and pressEscape become whichever button those keys choose for this request,
    // which may be -1.
    const int answer = takeFront(alertAnswers, -1);
    if (answer == pressReturn)
        return dialogs::alertDefaultButton(request);
    if (answer == pressEscape)
        return dialogs::alertEscapeButton(request);
    return answer;
}

QStringList FakeDialogs::openPanel(const OpenPanelRequest &request)
{
    openRequests.push_back(request);
    return takeFront(openAnswers, QStringList());
}

std::optional<QString> FakeDialogs::savePanel(const SavePanelRequest &request)
{
    saveRequests.push_back(request);
    return takeFront(saveAnswers, std::optional<QString>());
}
