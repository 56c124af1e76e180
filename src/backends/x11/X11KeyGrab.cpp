// A global key on X11 without a desktop portal: Super+Shift+Z grabbed on the root window.
#include "backends/x11/X11KeyGrab.h"

#include <array>
#include <cstdint>

namespace zumi {

namespace {

// Finds the key code for the keysym, grabs it on the root window once per lock combination, and
// confirms the grabs with a round trip before reporting success. After that, dispatch drains the
// connection behind fd() and calls the handler once per press. The grabbed_ flag gates fd,
// dispatch and release.
constexpr double kTimeoutSec = 0.5;
constexpr xcb_keysym_t kKeysymLowerZ = 0x007a;
constexpr std::uint16_t kModifiers = XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT;
// Caps Lock and Num Lock (Mod2 on every common layout) do not change the key.
constexpr std::array<std::uint16_t, 4> kLocks = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                 XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr std::uint8_t kBadAccess = 10;

// The key code that gives `keysym`, 0 when none does.
xcb_keycode_t keycodeOf(XConnection& connection, xcb_keysym_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(connection.xcb());
  const xcb_keycode_t first = setup->min_keycode;
  // Both ends are inclusive: key codes 8 to 255 make 248, which fits the request's 8-bit count.
  const int count = setup->max_keycode - setup->min_keycode + 1;
  XRequest<xcb_get_keyboard_mapping_reply_t> request(
      connection,
      xcb_get_keyboard_mapping(connection.xcb(), first, static_cast<std::uint8_t>(count)).sequence);
  const auto answer = request.await(deadlineAfter(kTimeoutSec));
  if (!answer.ok()) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(answer.reply.get());
  const int perCode = answer.reply->keysyms_per_keycode;
  for (int code = 0; code < count; ++code) {
    for (int i = 0; i < perCode; ++i) {
      // The reply is a flat table with perCode entries per key: with first 8 and perCode 7, index
      // 14 belongs to key code 10.
      if (syms[code * perCode + i] == keysym) return static_cast<xcb_keycode_t>(first + code);
    }
  }
  return 0;
}

}  // namespace

X11KeyGrab::X11KeyGrab(std::function<void()> pressed) : pressed_(std::move(pressed)) {}

X11KeyGrab::~X11KeyGrab() {
  release();
}

bool X11KeyGrab::grab() {
  if (grabbed_) return true;
  if (!connection_.open(deadlineAfter(kTimeoutSec))) return false;
  keycode_ = keycodeOf(connection_, kKeysymLowerZ);
  if (keycode_ == 0) return false;
  xcb_connection_t* c = connection_.xcb();
  // X matches a grab's modifiers exactly, so each lock state needs its own grab.
  for (const std::uint16_t locks : kLocks) {
    xcb_grab_key(c, 0, connection_.root(), kModifiers | locks, keycode_, XCB_GRAB_MODE_ASYNC,
                 XCB_GRAB_MODE_ASYNC);
  }
  // A round trip: a grab that another program holds has its error queued by the reply.
  XRequest<xcb_get_input_focus_reply_t> sync(connection_, xcb_get_input_focus(c).sequence);
  if (!sync.await(deadlineAfter(kTimeoutSec)).ok()) return false;
  // Set before the errors are examined, because release does nothing while it is false and some of
  // the four grabs may have succeeded.
  grabbed_ = true;
  bool refused = false;
  while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
    // A response type of 0 marks an error rather than an event.
    if (event->response_type == 0 &&
        reinterpret_cast<xcb_generic_error_t*>(event)->error_code == kBadAccess) {
      refused = true;
    }
    std::free(event);
  }
  if (refused) {
    release();
    return false;
  }
  return true;
}

int X11KeyGrab::fd() const {
  return grabbed_ ? xcb_get_file_descriptor(connection_.xcb()) : -1;
}

void X11KeyGrab::dispatch() {
  if (!grabbed_) return;
  int presses = 0;
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.xcb())) {
    // The mask strips the top bit, which marks events sent by another client.
    if ((event->response_type & 0x7f) == XCB_KEY_PRESS &&
        reinterpret_cast<xcb_key_press_event_t*>(event)->detail == keycode_) {
      ++presses;
    }
    std::free(event);
  }
  // Polling returns null for an empty queue and for a broken connection alike, so the break is
  // checked separately.
  if (xcb_connection_has_error(connection_.xcb()) != 0) {
    grabbed_ = false;
    connection_.close();
  }
  // Handlers run after the queue is drained, so one that calls release cannot disturb the loop
  // above.
  for (int i = 0; i < presses && pressed_; ++i) pressed_();
}

void X11KeyGrab::release() {
  if (!grabbed_) return;
  grabbed_ = false;
  for (const std::uint16_t locks : kLocks) {
    xcb_ungrab_key(connection_.xcb(), keycode_, connection_.root(), kModifiers | locks);
  }
  // xcb buffers requests, so the ungrabs need a flush to leave now.
  xcb_flush(connection_.xcb());
}

}  // namespace zumi
