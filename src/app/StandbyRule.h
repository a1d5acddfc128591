#pragma once

#include <QtGlobal>

#include <optional>

namespace standbyrule {

// The screen the standby screen belongs on, by display number: the customer
// display while somebody is signed in and it is not the photographer's
// screen; none otherwise. With no known photographer's screen any customer
// display qualifies.
std::optional<quint32> standbyScreen(bool signedIn, std::optional<quint32> presentationScreen, std::optional<quint32> mainScreen);

} // namespace standbyrule
