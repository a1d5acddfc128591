#pragma once

class QLayout;
class QWidget;

// The one way to retire a widget that a rebuild replaces. A rebuild often runs
// from inside a signal of the widget being replaced or of one of its children
// (a remove button's click, a menu pick, a check box): Qt still reads that
// widget after the signal returns (a tool button's mouse release does), so
// deleting it at once is a use of freed memory. This takes the widget out of
// its parent at once (hidden, no longer a child, so layouts and lookups no
// longer see it) and deletes it once control is back in the event loop.
void deleteWhenIdle(QWidget *widget);

// Empties layout for a rebuild, from the front, until only its last keep items
// are left: each widget taken out, also those of nested layouts, retires
// through deleteWhenIdle; spacers and nested layouts go at once.
void emptyLayoutWhenIdle(QLayout *layout, int keep = 0);
