#pragma once

class QWidget;

// Brings an overlay in with a 0.2-second ease-in-out fade.
void fadeIn(QWidget &overlay);
