// Tests of the strip's window hints on a real X server: what they replace, what they keep, and
// what the window manager makes of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "backends/x11/DockHints.h"

namespace zumi::x11test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// A raw window on $DISPLAY, unmapped, carrying the hints Qt writes for a frameless tool window.
class DockWindow : public ::testing::Test {
 protected:
  // Each test gets its own connection and a new window. The hints written here give the tests
  // something to compare: a type to be replaced, a focus protocol to be dropped, a state to be
  // kept and an input flag to be cleared.
  void SetUp() override {
    connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, so the error state is what has
    // to be checked, not the pointer.
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 900, 0, 200, 24, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    set("_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM,
        {atom("_NET_WM_WINDOW_TYPE_UTILITY"), atom("_NET_WM_WINDOW_TYPE_NORMAL")});
    set("WM_PROTOCOLS", XCB_ATOM_ATOM,
        {atom("WM_DELETE_WINDOW"), atom("WM_TAKE_FOCUS"), atom("_NET_WM_PING")});
    set("_NET_WM_STATE", XCB_ATOM_ATOM, {atom("_NET_WM_STATE_ABOVE")});
    // Starts from zero so that the flags name just the two fields set below, input and initial
    // state.
    xcb_icccm_wm_hints_t hints{};
    xcb_icccm_wm_hints_set_input(&hints, 1);
    xcb_icccm_wm_hints_set_normal(&hints);
    xcb_icccm_set_wm_hints(connection, window, &hints);
    // xcb only queues requests; without the flush they could still be waiting on the client side.
    xcb_flush(connection);
  }

  // GoogleTest calls this even when an assertion in SetUp failed, and a connection in error has to
  // be released too.
  void TearDown() override {
    xcb_destroy_window(connection, window);
    xcb_disconnect(connection);
  }

  // The 0 lets the server create a name it doesn't know yet, so XCB_ATOM_NONE comes back only when
  // the request fails. The call waits for the server's reply, which the caller owns and must free.
  xcb_atom_t atom(const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr);
    const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return value;
  }

  // Replaces the whole property with 32-bit items, so the length counts values, not bytes. Nothing
  // is checked here; a later get shows what the server holds.
  void set(const std::string& property, xcb_atom_t type, const std::vector<std::uint32_t>& values) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(property), type, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
  }

  // An absent property, one in another format and a failed request all give an empty list, which
  // is why the waiting loops below can take empty as "not set yet". At most 64 values are read.
  std::vector<std::uint32_t> get(const std::string& property) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr);
    std::vector<std::uint32_t> values;
    if (reply != nullptr && reply->format == 32) {
      // The length is in bytes: three atoms take 12 bytes, and 12 / 4 gives 3 values.
      const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
      values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
  }

  xcb_connection_t* connection = nullptr;
  xcb_window_t root = XCB_NONE;
  xcb_window_t window = XCB_NONE;
};

TEST_F(DockWindow, ReplacesTheTypeAndAddsEveryHint) {
  ASSERT_TRUE(applyDockHints(connection, window));
  // SetUp wrote two types; ElementsAre makes sure that neither is left as a fallback beside the
  // dock type.
  EXPECT_THAT(get("_NET_WM_WINDOW_TYPE"), ElementsAre(atom("_NET_WM_WINDOW_TYPE_DOCK")));
  EXPECT_THAT(get("_NET_WM_DESKTOP"), ElementsAre(kAllDesktops));
  // The state already set stays, once.
  EXPECT_THAT(
      get("_NET_WM_STATE"),
      UnorderedElementsAre(atom("_NET_WM_STATE_ABOVE"), atom("_NET_WM_STATE_STICKY"),
                           atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER")));
  EXPECT_THAT(get("_MOTIF_WM_HINTS"), ElementsAre(2u, 0u, 0u, 0u, 0u));
}

TEST_F(DockWindow, NeverAsksForTheFocusYetKeepsTheOtherProtocols) {
  ASSERT_TRUE(applyDockHints(connection, window));
  // SetUp listed three protocols; only WM_TAKE_FOCUS goes, and the other two keep their order.
  EXPECT_THAT(get("WM_PROTOCOLS"), ElementsAre(atom("WM_DELETE_WINDOW"), atom("_NET_WM_PING")));
  xcb_icccm_wm_hints_t hints{};
  ASSERT_NE(xcb_icccm_get_wm_hints_reply(connection, xcb_icccm_get_wm_hints(connection, window),
                                         &hints, nullptr),
            0);
  // The input field counts only when its flag is set, so a zero without the flag would not tell
  // the window manager anything.
  EXPECT_TRUE(hints.flags & XCB_ICCCM_WM_HINT_INPUT);
  EXPECT_EQ(hints.input, 0);
  // Input and state share one property, so clearing the input must not lose the state that SetUp
  // wrote.
  EXPECT_TRUE(hints.flags & XCB_ICCCM_WM_HINT_STATE);
  EXPECT_EQ(hints.initial_state, XCB_ICCCM_WM_STATE_NORMAL);
}

// applyDockHints builds on the lists already present, so a second call could add an entry twice.
// Comparing the full lists catches that, and a changed order too.
TEST_F(DockWindow, AppliedTwiceIsTheSameAsOnce) {
  ASSERT_TRUE(applyDockHints(connection, window));
  const std::vector<std::uint32_t> states = get("_NET_WM_STATE");
  const std::vector<std::uint32_t> protocols = get("WM_PROTOCOLS");
  ASSERT_TRUE(applyDockHints(connection, window));
  EXPECT_EQ(get("_NET_WM_STATE"), states);
  EXPECT_EQ(get("WM_PROTOCOLS"), protocols);
}

TEST_F(DockWindow, TheWindowManagerKeepsItOnEveryDesktopOnceMapped) {
  ASSERT_TRUE(applyDockHints(connection, window));
  xcb_map_window(connection, window);
  xcb_flush(connection);
  // Managed once the window manager has set WM_STATE.
  for (int i = 0; i < 100 && get("WM_STATE").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The loop above ends after 100 waits of 50 ms, about 5 s, whether or not WM_STATE came; this
  // tells the two apart.
  ASSERT_FALSE(get("WM_STATE").empty());
  EXPECT_THAT(get("_NET_WM_DESKTOP"), ElementsAre(kAllDesktops));
  // openbox shows "sticky" by the desktop alone and takes the state away.
  EXPECT_THAT(get("_NET_WM_STATE"), ::testing::IsSupersetOf({atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                                             atom("_NET_WM_STATE_SKIP_PAGER")}));
}

TEST_F(DockWindow, AMappedWindowOnOneDesktopIsMovedToEveryDesktopOnRequest) {
  // Mapped without the hints, the window manager puts it on the current desktop.
  xcb_map_window(connection, window);
  xcb_flush(connection);
  for (int i = 0; i < 100 && get("_NET_WM_DESKTOP").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Desktop 0 is the first one, so the test needs a session whose current desktop is the first.
  ASSERT_THAT(get("_NET_WM_DESKTOP"), ElementsAre(0u));
  // Under EWMH a mapped window's desktop is changed by asking the window manager, which acts in
  // its own time, hence the polling that follows.
  ASSERT_TRUE(requestAllDesktops(connection, window));
  for (int i = 0; i < 100 && get("_NET_WM_DESKTOP") != std::vector{kAllDesktops}; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_THAT(get("_NET_WM_DESKTOP"), ElementsAre(kAllDesktops));
  EXPECT_FALSE(requestAllDesktops(connection, XCB_WINDOW_NONE));
}

TEST_F(DockWindow, ChoosesItsTypeByTheRunningWindowManager) {
  // The desktop tests run under openbox, which takes docks where they ask to be.
  EXPECT_EQ(windowManagerName(connection), "Openbox");
  ASSERT_TRUE(applyDockHints(connection, window));
  EXPECT_THAT(get("_NET_WM_WINDOW_TYPE"), ElementsAre(atom("_NET_WM_WINDOW_TYPE_DOCK")));
}

struct TypeCase {
  const char* manager;
  StripWindowType type;
};

// Apart from the DockWindow fixture because the type follows from the name alone and needs no X
// server.
class StripTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(StripTypes, FloatsOnlyWhereDocksAreLaidOutByTheManager) {
  EXPECT_EQ(stripWindowType(GetParam().manager), GetParam().type);
}

// No name generator is given, so failures show an index: 0 is i3, the one case that floats, and 3
// is the empty name, which gives a dock.
INSTANTIATE_TEST_SUITE_P(Managers, StripTypes,
                         ::testing::Values(TypeCase{"i3", StripWindowType::floating},
                                           TypeCase{"Openbox", StripWindowType::dock},
                                           TypeCase{"GNOME Shell", StripWindowType::dock},
                                           TypeCase{"", StripWindowType::dock}));

TEST_F(DockWindow, AWindowThatIsGoneIsReported) {
  EXPECT_FALSE(applyDockHints(connection, XCB_WINDOW_NONE));
  // Generating an id creates nothing on the server. Unlike XCB_WINDOW_NONE this one looks valid,
  // so only the server's answer can show that no such window exists.
  const xcb_window_t gone = xcb_generate_id(connection);
  EXPECT_FALSE(applyDockHints(connection, gone));
}

}  // namespace
}  // namespace zumi::x11test
