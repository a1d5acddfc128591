/*
 * Gives the customer display for standby only when someone is signed in and it differs from a
 * known main screen; otherwise none.
 */
#include "StandbyRule.h"

namespace standbyrule {

std::optional<quint32> standbyScreen(bool signedIn, std::optional<quint32> presentationScreen, std::optional<quint32> mainScreen)
{
    if (!signedIn || !presentationScreen)
        return std::nullopt;
    if (mainScreen && *mainScreen == *presentationScreen)
        return std::nullopt;
    return presentationScreen;
}

} // namespace standbyrule
