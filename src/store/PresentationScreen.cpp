#include "PresentationScreen.h"

#include <algorithm>

std::optional<quint32> choosePresentationScreen(const std::vector<quint32> &screens,
                                                std::optional<quint32> selected)
{
    if (selected && std::find(screens.begin(), screens.end(), *selected) != screens.end())
        return selected;
    if (screens.size() >= 2)
        return screens[1];
    if (!screens.empty())
        return screens.front();
    return std::nullopt;
}
