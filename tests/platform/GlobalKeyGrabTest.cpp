// The global Escape on a private X server: a grab on the root window sees
// Escape while another program's window has the keyboard.
#include "platform/GlobalKeyGrab.h"

#include "platform/X11KeyGrab.h"

#include <QProcess>
#include <QSignalSpy>

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

struct ConnectionCloser
{
    void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;
struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
using Event = std::unique_ptr<xcb_generic_event_t, FreeDeleter>;

class GlobalKeyGrabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // -displayfd: the server picks a free display and writes its number.
        m_server.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24") });
        ASSERT_TRUE(m_server.waitForStarted(10000)) << "Xvfb did not start";
        while (!m_server.canReadLine())
            ASSERT_TRUE(m_server.waitForReadyRead(10000)) << "Xvfb gave no display";
        m_display = QStringLiteral(":") + QString::fromLatin1(m_server.readLine()).trimmed();
    }
    void TearDown() override
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    Connection connect() const
    {
        Connection c(xcb_connect(m_display.toLatin1().constData(), nullptr));
        EXPECT_EQ(xcb_connection_has_error(c.get()), 0);
        return c;
    }
    static xcb_window_t root(xcb_connection_t *c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

    // Another program: its own window, mapped, with the keyboard focus.
    static xcb_window_t focusedWindow(xcb_connection_t *c)
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t window = xcb_generate_id(c);
        const uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 200, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
            screen->root_visual, XCB_CW_EVENT_MASK, &events);
        xcb_map_window(c, window);
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // a round trip
        return window;
    }
    // Presses and releases a key as the keyboard would.
    static void typeKey(xcb_connection_t *c, xcb_keycode_t key)
    {
        xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c);
    }
    // Does another client's grab of the key on the root succeed?
    static bool othersMayGrab(xcb_connection_t *c, xcb_keycode_t key, uint16_t modifiers = 0)
    {
        const xcb_void_cookie_t cookie
            = xcb_grab_key_checked(c, 1, root(c), modifiers, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t *error = xcb_request_check(c, cookie);
        const bool granted = error == nullptr;
        std::free(error);
        if (granted) {
            xcb_ungrab_key(c, key, root(c), modifiers);
            xcb_flush(c);
        }
        return granted;
    }
    // The next key press on the connection, waiting up to five seconds.
    static Event nextKeyPress(xcb_connection_t *c)
    {
        for (int round = 0; round < 50; ++round) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
                if ((e->response_type & 0x7f) == XCB_KEY_PRESS)
                    return Event(e);
                std::free(e);
            }
            pollfd fd { xcb_get_file_descriptor(c), POLLIN, 0 };
            poll(&fd, 1, 100);
        }
        return nullptr;
    }

    QProcess m_server;
    QString m_display;
};

} // namespace

TEST_F(GlobalKeyGrabTest, EscapeReachesTheGrabWhileAnotherProgramHasTheKeyboard)
{
    Connection ours = connect();
    Connection other = connect();
    const xcb_keycode_t escape = X11KeyGrab::keycodeFor(ours.get(), X11KeyGrab::escape);
    ASSERT_NE(escape, 0);
    const xcb_window_t theirs = focusedWindow(other.get());

    auto grab = std::make_unique<X11KeyGrab>(ours.get(), X11KeyGrab::escape);
    ASSERT_TRUE(grab->isGrabbed());
    EXPECT_FALSE(othersMayGrab(other.get(), escape));

    typeKey(other.get(), escape);
    const Event press = nextKeyPress(ours.get());
    ASSERT_TRUE(press);
    EXPECT_TRUE(grab->isGrabbedPress(*press));
    // The focused program did not get it.
    xcb_flush(other.get());
    while (xcb_generic_event_t *e = xcb_poll_for_event(other.get())) {
        EXPECT_NE(e->response_type & 0x7f, XCB_KEY_PRESS);
        std::free(e);
    }

    // Another key is not grabbed; after the grab ends, Escape is free again.
    const xcb_keycode_t a = X11KeyGrab::keycodeFor(ours.get(), 'a');
    ASSERT_NE(a, 0);
    xcb_key_press_event_t other_key = reinterpret_cast<const xcb_key_press_event_t &>(*press);
    other_key.detail = a;
    EXPECT_FALSE(grab->isGrabbedPress(reinterpret_cast<const xcb_generic_event_t &>(other_key)));
    xcb_key_press_event_t in_window = reinterpret_cast<const xcb_key_press_event_t &>(*press);
    in_window.event = theirs;
    EXPECT_FALSE(grab->isGrabbedPress(reinterpret_cast<const xcb_generic_event_t &>(in_window)));
    grab.reset();
    EXPECT_TRUE(othersMayGrab(other.get(), escape));
}

TEST_F(GlobalKeyGrabTest, EscapeHeldByAnotherClientLeavesTheGrabInactive)
{
    Connection ours = connect();
    Connection windowManager = connect();
    const xcb_keycode_t escape = X11KeyGrab::keycodeFor(ours.get(), X11KeyGrab::escape);
    xcb_grab_key(windowManager.get(), 1, root(windowManager.get()), 0, escape, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    std::free(xcb_get_input_focus_reply(windowManager.get(), xcb_get_input_focus(windowManager.get()), nullptr));

    const GlobalKeyGrab grab(ours.get());
    EXPECT_FALSE(grab.isActive());
    // Nor does it keep Escape with Caps Lock alone.
    EXPECT_TRUE(othersMayGrab(windowManager.get(), escape, XCB_MOD_MASK_LOCK));
}

// The program's grab turns a press that came through the root into its signal,
// and lets every other X event pass to Qt.
TEST_F(GlobalKeyGrabTest, AGrabbedPressBecomesTheSignal)
{
    Connection ours = connect();
    Connection other = connect();
    focusedWindow(other.get());
    GlobalKeyGrab grab(ours.get());
    ASSERT_TRUE(grab.isActive());
    QSignalSpy pressed(&grab, &GlobalKeyGrab::escapePressed);

    typeKey(other.get(), X11KeyGrab::keycodeFor(other.get(), X11KeyGrab::escape));
    const Event press = nextKeyPress(ours.get());
    ASSERT_TRUE(press);
    EXPECT_FALSE(grab.nativeEventFilter("windows_generic_MSG", press.get(), nullptr));
    EXPECT_TRUE(grab.nativeEventFilter("xcb_generic_event_t", press.get(), nullptr));
    ASSERT_TRUE(pressed.wait(10000));
    EXPECT_EQ(pressed.count(), 1);

    xcb_generic_event_t expose {};
    expose.response_type = XCB_EXPOSE;
    EXPECT_FALSE(grab.nativeEventFilter("xcb_generic_event_t", &expose, nullptr));
}

// Without an X connection (offscreen, Wayland) there is no grab and nothing breaks.
TEST(GlobalKeyGrab, WithoutX11ThereIsNoGrab)
{
    EXPECT_EQ(GlobalKeyGrab::applicationConnection(), nullptr);
    const GlobalKeyGrab grab;
    EXPECT_FALSE(grab.isActive());
}
