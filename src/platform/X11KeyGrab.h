#pragma once

#include <cstdint>
#include <vector>

#include <xcb/xcb.h>

// A passive grab of one key on every root window of an X display: while it is
// held, a press of that key reaches this connection whichever window has the
// keyboard, also another program's. With owner events on, a press in one of
// this connection's own windows goes to that window as usual, so only presses
// elsewhere arrive on the root. Released when destroyed.
//
// X lets one client hold a grab of a key: when another one (often the window
// manager) already holds it, grabbing fails and isGrabbed() is false.
class X11KeyGrab
{
public:
    // Caps Lock and Num Lock are ignored: the key is grabbed with and without them.
    X11KeyGrab(xcb_connection_t *connection, xcb_keysym_t keysym);
    ~X11KeyGrab();
    X11KeyGrab(const X11KeyGrab &) = delete;
    X11KeyGrab &operator=(const X11KeyGrab &) = delete;

    bool isGrabbed() const { return !m_grabbed.empty(); }
    // A press of the grabbed key that came through the grab (reported on a root window).
    bool isGrabbedPress(const xcb_generic_event_t &event) const;

    // The first key code that types keysym in the display's keyboard map; 0 when none does.
    static xcb_keycode_t keycodeFor(xcb_connection_t *connection, xcb_keysym_t keysym);

    static constexpr xcb_keysym_t escape = 0xff1b; // XK_Escape

private:
    struct Grab
    {
        xcb_window_t root;
        uint16_t modifiers;
    };

    xcb_connection_t *m_connection;
    xcb_keycode_t m_keycode = 0;
    std::vector<xcb_window_t> m_roots;
    std::vector<Grab> m_grabbed;
};
