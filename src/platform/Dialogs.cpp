/*
 * Builds alert requests and works out which button the keyboard picks. A helper fills in a
 * two-button destructive question. Two functions then read the request's cancel index, any button
 * titled "Cancel" and the destructive flag to choose Escape's and Return's button. An empty button
 * list counts as one implicit button throughout.
 */
#include "Dialogs.h"

namespace {

qsizetype buttonCount(const AlertRequest &request)
{
    // An empty list stands for the single implicit OK, so it still counts as one button.
    return request.buttons.isEmpty() ? 1 : request.buttons.size();
}

} // namespace

namespace dialogs {

AlertRequest destructiveQuestion(
    const QString &title, const QString &informativeText, const QString &action, const QString &keep, AlertStyle style)
{
    AlertRequest request;
    request.title = title;
    request.informativeText = informativeText;
    request.buttons = { action, keep };
    request.style = style;
    // Index 1 is keep, so Escape picks it, and the destructive flag makes Return pick it too.
    request.cancelButton = 1;
    request.destructive = true;
    return request;
}

int alertEscapeButton(const AlertRequest &request)
{
    // An index outside the buttons falls through: with two buttons, cancelButton 5 is ignored and
    // the titles are searched instead.
    if (request.cancelButton >= 0 && request.cancelButton < buttonCount(request))
        return request.cancelButton;
    const qsizetype cancel = request.buttons.indexOf(QStringLiteral("Cancel"));
    if (cancel >= 0)
        return int(cancel);
    // With no cancel found, a lone button (the implicit OK included) is Escape's; two or more give
    // -1.
    return buttonCount(request) == 1 ? 0 : -1;
}

int alertDefaultButton(const AlertRequest &request)
{
    return request.destructive ? alertEscapeButton(request) : 0;
}

} // namespace dialogs
