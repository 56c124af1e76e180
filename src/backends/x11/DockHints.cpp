// The X properties that make a window a strip.
#include "backends/x11/DockHints.h"

#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace zumi {

namespace {

// xcb hands out replies and errors allocated with malloc, so they must go back through std::free
// and not delete.
struct Free {
  void operator()(void* memory) const { std::free(memory); }
};
template <class T>
using Reply = std::unique_ptr<T, Free>;

// Indices into kNames and into the vector internAtoms returns. The order here must match kNames
// entry for entry; kNameCount stays last, since it sizes both.
enum Name {
  kType,
  kTypeDock,
  kTypeUtility,
  kSupportingCheck,
  kName,
  kUtf8String,
  kDesktop,
  kState,
  kSticky,
  kSkipTaskbar,
  kSkipPager,
  kAbove,
  kProtocols,
  kTakeFocus,
  kMotifHints,
  kNameCount
};

constexpr std::array<std::string_view, kNameCount> kNames = {
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "_NET_WM_DESKTOP",
    "_NET_WM_STATE",
    "_NET_WM_STATE_STICKY",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_STATE_ABOVE",
    "WM_PROTOCOLS",
    "WM_TAKE_FOCUS",
    "_MOTIF_WM_HINTS",
};

// The Motif hints: flags (decorations given), functions, decorations (none), input mode, status.
constexpr std::uint32_t kMotifDecorationsGiven = 2;
constexpr std::array<std::uint32_t, 5> kMotifNoDecorations = {kMotifDecorationsGiven, 0, 0, 0, 0};

// Asks for every atom at once, then collects the answers; empty when one is missing.
std::vector<xcb_atom_t> internAtoms(xcb_connection_t* connection) {
  std::array<xcb_intern_atom_cookie_t, kNameCount> cookies{};
  // All requests go out before the first reply is awaited, so the whole table costs about one
  // round trip. The 0 for only_if_exists has the server create a name it does not know yet.
  for (std::size_t i = 0; i < kNameCount; ++i)
    cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(kNames[i].size()),
                                 kNames[i].data());
  std::vector<xcb_atom_t> atoms;
  for (const xcb_intern_atom_cookie_t cookie : cookies) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    if (reply) atoms.push_back(reply->atom);
  }
  // A skipped reply would shift the atoms after it to the wrong index, so a partial table is
  // dropped whole. Callers need only test for empty before indexing by Name.
  if (atoms.size() != kNameCount) atoms.clear();
  return atoms;
}

// Reads a property as a list of 32-bit values, up to 1024 of them. It serves for window ids as
// well as atoms, both being 32-bit. A missing property, a failed request and a property of another
// type all come back as an empty list.
std::vector<xcb_atom_t> atomList(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property, xcb_atom_t type) {
  const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
  if (!reply || reply->format != 32 || reply->type != type) return {};
  const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes and each value takes 4, so a 12-byte answer yields 3 atoms. The values
  // lie inside the reply and are copied out before it is freed.
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// The 8-bit counterpart of atomList: at most 256 units of 4 bytes, so 1024 bytes of text. The
// length is passed on because the property's value carries no terminating NUL of its own.
std::string textProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                         xcb_atom_t type) {
  const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, type, 0, 256), nullptr));
  if (!reply || reply->format != 8 || reply->type != type) return {};
  const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return {text, static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
}

// Follows the root's _NET_SUPPORTING_WM_CHECK to the manager's window and reads the name there.
// `atom` must be a full table from internAtoms. An empty result covers both no manager and a
// manager without a name.
std::string managerName(xcb_connection_t* connection, const std::vector<xcb_atom_t>& atom) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return {};
  const std::vector<xcb_atom_t> check =
      atomList(connection, screen->root, atom[kSupportingCheck], XCB_ATOM_WINDOW);
  if (check.empty()) return {};
  return textProperty(connection, check.front(), atom[kName], atom[kUtf8String]);
}

// Replaces the property's whole value with `count` 32-bit items. The checked form keeps an error
// for the returned cookie instead of putting it in the event queue, so the caller has to pass the
// cookie to xcb_request_check.
xcb_void_cookie_t setCardinals(xcb_connection_t* connection, xcb_window_t window,
                               xcb_atom_t property, xcb_atom_t type, const std::uint32_t* values,
                               std::size_t count) {
  return xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                                     static_cast<std::uint32_t>(count), values);
}

}  // namespace

StripWindowType stripWindowType(std::string_view managerName) {
  // The match is exact and case-sensitive; any other name, the empty one included, gets a dock.
  return managerName == "i3" ? StripWindowType::floating : StripWindowType::dock;
}

std::string windowManagerName(xcb_connection_t* connection) {
  const std::vector<xcb_atom_t> atom = internAtoms(connection);
  return atom.empty() ? std::string() : managerName(connection, atom);
}

std::vector<xcb_atom_t> withAtoms(std::vector<xcb_atom_t> atoms,
                                  const std::vector<xcb_atom_t>& added) {
  // The search covers atoms appended by earlier turns too, so a repeat within `added` goes in
  // once: {5} with {7, 5, 7} gives {5, 7}.
  for (const xcb_atom_t atom : added)
    if (std::find(atoms.begin(), atoms.end(), atom) == atoms.end()) atoms.push_back(atom);
  return atoms;
}

std::vector<xcb_atom_t> withoutAtom(std::vector<xcb_atom_t> atoms, xcb_atom_t removed) {
  std::erase(atoms, removed);
  return atoms;
}

// Sends the writes first and collects their errors at the end, so the writes do not wait on one
// another; only the reads in between block. A refused write does not stop the later ones, so a
// false result can leave some of the hints in place.
bool applyDockHints(xcb_connection_t* connection, xcb_window_t window) {
  if (connection == nullptr || window == XCB_WINDOW_NONE) return false;
  const std::vector<xcb_atom_t> atom = internAtoms(connection);
  if (atom.empty()) return false;

  const xcb_atom_t type = stripWindowType(managerName(connection, atom)) == StripWindowType::dock
                              ? atom[kTypeDock]
                              : atom[kTypeUtility];
  std::vector<xcb_void_cookie_t> writes;
  writes.push_back(setCardinals(connection, window, atom[kType], XCB_ATOM_ATOM, &type, 1));
  writes.push_back(
      setCardinals(connection, window, atom[kDesktop], XCB_ATOM_CARDINAL, &kAllDesktops, 1));
  // The write replaces the property, so the current states are read and merged first; writing just
  // the four would drop those already set.
  const std::vector<xcb_atom_t> states =
      withAtoms(atomList(connection, window, atom[kState], XCB_ATOM_ATOM),
                {atom[kSticky], atom[kSkipTaskbar], atom[kSkipPager], atom[kAbove]});
  writes.push_back(
      setCardinals(connection, window, atom[kState], XCB_ATOM_ATOM, states.data(), states.size()));
  // Read and rewritten for the same reason: other protocols, such as WM_DELETE_WINDOW, must
  // survive the removal of WM_TAKE_FOCUS. If nothing remains, the property is written with no
  // entries.
  const std::vector<xcb_atom_t> protocols =
      withoutAtom(atomList(connection, window, atom[kProtocols], XCB_ATOM_ATOM), atom[kTakeFocus]);
  writes.push_back(setCardinals(connection, window, atom[kProtocols], XCB_ATOM_ATOM,
                                protocols.data(), protocols.size()));
  // This property uses its own atom as its type, hence the same atom twice.
  writes.push_back(setCardinals(connection, window, atom[kMotifHints], atom[kMotifHints],
                                kMotifNoDecorations.data(), kMotifNoDecorations.size()));

  // WM_HINTS keeps what else it holds (the initial state, the group leader).
  xcb_icccm_wm_hints_t hints{};
  // A result of 0 means the window has no readable WM_HINTS; the struct is then cleared so that
  // just the input hint below is written.
  if (xcb_icccm_get_wm_hints_reply(connection, xcb_icccm_get_wm_hints(connection, window), &hints,
                                   nullptr) == 0)
    hints = xcb_icccm_wm_hints_t{};
  // Sets the input field and also its flag; without the flag a window manager would disregard the
  // field.
  xcb_icccm_wm_hints_set_input(&hints, 0);
  writes.push_back(xcb_icccm_set_wm_hints_checked(connection, window, &hints));

  bool accepted = true;
  // Goes through the remaining cookies even after a failure, so that each error is collected and
  // freed.
  for (const xcb_void_cookie_t cookie : writes) {
    const Reply<xcb_generic_error_t> error(xcb_request_check(connection, cookie));
    if (error) accepted = false;
  }
  return accepted;
}

bool requestAllDesktops(xcb_connection_t* connection, xcb_window_t window) {
  if (connection == nullptr || window == XCB_WINDOW_NONE) return false;
  const std::vector<xcb_atom_t> atom = internAtoms(connection);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (atom.empty() || screen == nullptr) return false;
  constexpr std::uint32_t kSourcePager = 2;
  // Zeroed so that the data words not set below go out as 0.
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = atom[kDesktop];
  message.data.data32[0] = kAllDesktops;
  message.data.data32[1] = kSourcePager;
  // Sent to the root with the substructure masks because the window manager selects those events
  // there; that is how EWMH messages reach it. A null error means the server took the event, not
  // that the manager acted on it.
  const Reply<xcb_generic_error_t> error(xcb_request_check(
      connection, xcb_send_event_checked(
                      connection, 0, screen->root,
                      XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                      reinterpret_cast<const char*>(&message))));
  return !error;
}

}  // namespace zumi
