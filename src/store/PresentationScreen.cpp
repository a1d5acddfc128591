/*
 * Turns the screen index chosen by the platform layer into that screen's display number, or none.
 */
#include "PresentationScreen.h"

#include "platform/Screens.h"

namespace presentationscreen {

std::optional<quint32> choosePresentationScreen(const std::vector<quint32> &screens, std::optional<quint32> selected)
{
    const auto index = screens::presentationScreenIndex(screens, selected);
    if (!index)
        return std::nullopt;
    return screens[static_cast<std::size_t>(*index)];
}

} // namespace presentationscreen
