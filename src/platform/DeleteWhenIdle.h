#pragma once

class QWidget;

// Takes a widget out of its parent's view at once and deletes it once control
// is back in the event loop, for widgets replaced from inside one of their
// own signals (a menu action, a pick in a pop-up).
void deleteWhenIdle(QWidget *widget);
