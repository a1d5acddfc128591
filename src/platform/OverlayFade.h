#pragma once

#include <functional>

class QWidget;

namespace overlayfade {

// Brings an overlay in with a 0.2-second ease-in-out fade. A fade out still
// running is taken over from where it stands.
void fadeIn(QWidget &overlay);
// Takes a shown overlay out with the same fade, then hides it and calls done.
// A fade in still running is taken over from where it stands; a fade in
// started meanwhile cancels the hiding.
void fadeOut(QWidget &overlay, std::function<void()> done = {});

} // namespace overlayfade
