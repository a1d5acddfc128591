#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

namespace presentationscreen {

// The screen for customer-facing windows, from the screens' display numbers
// in the platform's order (the screen with the menu bar first): the screen
// numbered `selected` when it is connected, else the second screen when there
// are two or more, else the first, else none.
std::optional<quint32> choosePresentationScreen(const std::vector<quint32> &screens, std::optional<quint32> selected);

} // namespace presentationscreen
