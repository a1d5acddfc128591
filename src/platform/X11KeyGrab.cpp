#include "X11KeyGrab.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// The lock modifiers a press may carry without meaning anything else: Caps Lock
// and Num Lock (Mod2 on every common keyboard map).
constexpr uint16_t kLockModifiers[] = { 0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 };

// Waits until the server has carried out every request sent so far, so that a
// key given back is free for other programs by the time this returns.
void syncWithServer(xcb_connection_t *connection)
{
    XcbReply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

xcb_keycode_t X11KeyGrab::keycodeFor(xcb_connection_t *connection, xcb_keysym_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const XcbReply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)), nullptr));
    if (!map || map->keysyms_per_keycode == 0)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(map.get());
    for (int i = 0; i < length; ++i) {
        if (syms[i] == keysym)
            return xcb_keycode_t(setup->min_keycode + i / map->keysyms_per_keycode);
    }
    return 0;
}

X11KeyGrab::X11KeyGrab(xcb_connection_t *connection, xcb_keysym_t keysym)
    : m_connection(connection)
{
    if (!m_connection || xcb_connection_has_error(m_connection))
        return;
    m_keycode = keycodeFor(m_connection, keysym);
    if (m_keycode == 0)
        return;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection)); it.rem; xcb_screen_next(&it))
        m_roots.push_back(it.data->root);

    std::vector<std::pair<Grab, xcb_void_cookie_t>> asked;
    for (xcb_window_t root : m_roots) {
        for (uint16_t modifiers : kLockModifiers) {
            asked.push_back({ { root, modifiers },
                xcb_grab_key_checked(m_connection, 1, root, modifiers, m_keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC) });
        }
    }
    for (const auto &[grab, cookie] : asked) {
        // Refused (BadAccess) where another client holds that combination.
        const XcbReply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
        if (!error)
            m_grabbed.push_back(grab);
    }
    // Without the plain key (held by someone else) the lock combinations alone
    // would make an Escape that works only with Caps Lock on: give them back.
    const bool plain = std::any_of(m_grabbed.begin(), m_grabbed.end(), [](const Grab &g) { return g.modifiers == 0; });
    if (!plain) {
        for (const Grab &grab : m_grabbed)
            xcb_ungrab_key(m_connection, m_keycode, grab.root, grab.modifiers);
        syncWithServer(m_connection);
        m_grabbed.clear();
    }
}

X11KeyGrab::~X11KeyGrab()
{
    if (m_grabbed.empty() || xcb_connection_has_error(m_connection))
        return;
    for (const Grab &grab : m_grabbed)
        xcb_ungrab_key(m_connection, m_keycode, grab.root, grab.modifiers);
    syncWithServer(m_connection);
}

bool X11KeyGrab::isGrabbedPress(const xcb_generic_event_t &event) const
{
    if (m_grabbed.empty() || (event.response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto &press = reinterpret_cast<const xcb_key_press_event_t &>(event);
    if (press.detail != m_keycode)
        return false;
    for (const Grab &grab : m_grabbed) {
        // The low byte holds the modifier keys; the rest, the mouse buttons held.
        if (grab.root == press.event && grab.modifiers == (press.state & 0xff))
            return true;
    }
    return false;
}
