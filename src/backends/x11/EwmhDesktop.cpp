// The desktop read and driven through EWMH properties and client messages.
#include "backends/x11/EwmhDesktop.h"

#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <deque>

#include "backends/x11/SigpipeGuard.h"
#include "backends/x11/WindowTitle.h"

namespace zumi {

namespace {

using PropertyRequest = XRequest<xcb_get_property_reply_t>;

// The code for a wait on the server that did not bring a reply. `gone` is the code for an
// error answer, which for a request about one window means that the window does not exist.
int failureCode(XOutcome outcome, int gone) {
  return outcome == XOutcome::xError ? gone : kAXErrorCannotComplete;
}

std::vector<std::uint32_t> windowsIn(xcb_get_property_reply_t* reply) {
  xcb_ewmh_get_windows_reply_t list{};
  // The list points into `reply`, which stays ours to free.
  if (xcb_ewmh_get_windows_from_reply(&list, reply) == 0) return {};
  return std::vector<std::uint32_t>(list.windows, list.windows + list.windows_len);
}

bool holdsAtom(xcb_get_property_reply_t* reply, xcb_atom_t atom) {
  xcb_ewmh_get_atoms_reply_t atoms{};
  if (xcb_ewmh_get_atoms_from_reply(&atoms, reply) == 0) return false;
  return std::find(atoms.atoms, atoms.atoms + atoms.atoms_len, atom) !=
         atoms.atoms + atoms.atoms_len;
}

}  // namespace

EwmhDesktop::EwmhDesktop(std::string display) : connection_(std::move(display)) {}

bool EwmhDesktop::hasWindowManager(Deadline deadline) {
  const SigpipeGuard guard;
  return checkWindowManager(deadline) == kAXSuccess;
}

int EwmhDesktop::windowManagerState(Deadline deadline) {
  const SigpipeGuard guard;
  return checkWindowManager(deadline);
}

int EwmhDesktop::checkWindowManager(Deadline deadline) {
  verified_ = 0;
  if (!connection_.open(deadline)) return kAXErrorCannotComplete;
  xcb_ewmh_connection_t* ewmh = connection_.ewmh();
  PropertyRequest onRoot(connection_,
                         xcb_ewmh_get_supporting_wm_check(ewmh, connection_.root()).sequence);
  const XAnswer<xcb_get_property_reply_t> rootAnswer = onRoot.await(deadline);
  if (!rootAnswer.ok()) return kAXErrorCannotComplete;
  xcb_window_t check = XCB_NONE;
  if (xcb_ewmh_get_supporting_wm_check_from_reply(&check, rootAnswer.reply.get()) == 0 ||
      check == XCB_NONE) {
    return kAXErrorAPIDisabled;
  }
  PropertyRequest onCheck(connection_, xcb_ewmh_get_supporting_wm_check(ewmh, check).sequence);
  const XAnswer<xcb_get_property_reply_t> checkAnswer = onCheck.await(deadline);
  // The window is gone when the manager that made it has ended and left the root's property.
  if (!checkAnswer.ok()) return failureCode(checkAnswer.outcome, kAXErrorAPIDisabled);
  xcb_window_t self = XCB_NONE;
  if (xcb_ewmh_get_supporting_wm_check_from_reply(&self, checkAnswer.reply.get()) == 0 ||
      self != check) {
    return kAXErrorAPIDisabled;
  }
  verified_ = connection_.generation();
  return kAXSuccess;
}

int EwmhDesktop::ready(Deadline deadline) {
  if (!connection_.open(deadline)) return kAXErrorCannotComplete;
  if (verified_ == connection_.generation()) return kAXSuccess;
  return checkWindowManager(deadline);
}

XRequest<xcb_get_property_reply_t> EwmhDesktop::clientListRequest() {
  return PropertyRequest(
      connection_, xcb_ewmh_get_client_list(connection_.ewmh(), connection_.screen()).sequence);
}

DesktopAnswer<bool> EwmhDesktop::listed(PropertyRequest& clientList, std::uint32_t window,
                                        Deadline deadline) {
  const XAnswer<xcb_get_property_reply_t> answer = clientList.await(deadline);
  if (!answer.ok()) return {failureCode(answer.outcome, kAXErrorCannotComplete), false};
  const std::vector<std::uint32_t> windows = windowsIn(answer.reply.get());
  return {kAXSuccess, std::find(windows.begin(), windows.end(), window) != windows.end()};
}

DesktopAnswer<std::vector<ClientWindow>> EwmhDesktop::clients(Deadline deadline) {
  const SigpipeGuard guard;
  if (const int code = ready(deadline); code != kAXSuccess) return {code, {}};
  xcb_ewmh_connection_t* ewmh = connection_.ewmh();
  std::vector<std::uint32_t> ids;
  {
    PropertyRequest list = clientListRequest();
    PropertyRequest stacking(
        connection_, xcb_ewmh_get_client_list_stacking(ewmh, connection_.screen()).sequence);
    const XAnswer<xcb_get_property_reply_t> managed = list.await(deadline);
    if (!managed.ok()) return {failureCode(managed.outcome, kAXErrorCannotComplete), {}};
    const XAnswer<xcb_get_property_reply_t> stacked = stacking.await(deadline);
    if (!stacked.ok()) return {failureCode(stacked.outcome, kAXErrorCannotComplete), {}};
    ids = topFirst(windowsIn(managed.reply.get()), windowsIn(stacked.reply.get()));
  }

  // One request per window and property, all sent before the first reply is awaited.
  std::deque<PropertyRequest> pids;
  std::deque<PropertyRequest> states;
  for (const std::uint32_t id : ids) {
    pids.emplace_back(connection_, xcb_ewmh_get_wm_pid(ewmh, id).sequence);
    states.emplace_back(connection_, xcb_ewmh_get_wm_state(ewmh, id).sequence);
  }
  std::vector<ClientWindow> windows;
  windows.reserve(ids.size());
  for (std::size_t index = 0; index < ids.size(); ++index) {
    const XAnswer<xcb_get_property_reply_t> pid = pids[index].await(deadline);
    const XAnswer<xcb_get_property_reply_t> state = states[index].await(deadline);
    if (pid.outcome == XOutcome::xError || state.outcome == XOutcome::xError) continue;  // closed
    if (!pid.ok()) return {failureCode(pid.outcome, kAXErrorCannotComplete), {}};
    if (!state.ok()) return {failureCode(state.outcome, kAXErrorCannotComplete), {}};
    ClientWindow window;
    window.id = ids[index];
    std::uint32_t process = 0;
    if (xcb_ewmh_get_wm_pid_from_reply(&process, pid.reply.get()) != 0) window.pid = process;
    window.hidden = holdsAtom(state.reply.get(), ewmh->_NET_WM_STATE_HIDDEN);
    windows.push_back(window);
  }
  return {kAXSuccess, std::move(windows)};
}

DesktopAnswer<std::uint32_t> EwmhDesktop::activeWindow(Deadline deadline) {
  const SigpipeGuard guard;
  if (const int code = ready(deadline); code != kAXSuccess) return {code, XCB_NONE};
  PropertyRequest request(
      connection_, xcb_ewmh_get_active_window(connection_.ewmh(), connection_.screen()).sequence);
  const XAnswer<xcb_get_property_reply_t> answer = request.await(deadline);
  if (!answer.ok()) return {failureCode(answer.outcome, kAXErrorCannotComplete), XCB_NONE};
  xcb_window_t active = XCB_NONE;
  if (xcb_ewmh_get_active_window_from_reply(&active, answer.reply.get()) == 0) active = XCB_NONE;
  return {kAXSuccess, active};
}

DesktopAnswer<std::uint32_t> EwmhDesktop::processOf(std::uint32_t window, Deadline deadline) {
  const SigpipeGuard guard;
  if (const int code = ready(deadline); code != kAXSuccess) return {code, 0};
  PropertyRequest request(connection_, xcb_ewmh_get_wm_pid(connection_.ewmh(), window).sequence);
  const XAnswer<xcb_get_property_reply_t> answer = request.await(deadline);
  if (!answer.ok()) return {failureCode(answer.outcome, kAXErrorInvalidUIElement), 0};
  std::uint32_t pid = 0;
  if (xcb_ewmh_get_wm_pid_from_reply(&pid, answer.reply.get()) == 0) return {kAXErrorNoValue, 0};
  return {kAXSuccess, pid};
}

DesktopAnswer<bool> EwmhDesktop::isHidden(std::uint32_t window, Deadline deadline) {
  const SigpipeGuard guard;
  if (const int code = ready(deadline); code != kAXSuccess) return {code, false};
  xcb_ewmh_connection_t* ewmh = connection_.ewmh();
  PropertyRequest clientList = clientListRequest();
  PropertyRequest state(connection_, xcb_ewmh_get_wm_state(ewmh, window).sequence);
  const DesktopAnswer<bool> managed = listed(clientList, window, deadline);
  if (!managed.ok()) return managed;
  if (!managed.value) return {kAXErrorInvalidUIElement, false};
  const XAnswer<xcb_get_property_reply_t> answer = state.await(deadline);
  if (!answer.ok()) return {failureCode(answer.outcome, kAXErrorInvalidUIElement), false};
  return {kAXSuccess, holdsAtom(answer.reply.get(), ewmh->_NET_WM_STATE_HIDDEN)};
}

DesktopAnswer<std::string> EwmhDesktop::title(std::uint32_t window, Deadline deadline) {
  const SigpipeGuard guard;
  if (const int code = ready(deadline); code != kAXSuccess) return {code, {}};
  xcb_ewmh_connection_t* ewmh = connection_.ewmh();
  PropertyRequest clientList = clientListRequest();
  PropertyRequest netName(connection_, xcb_ewmh_get_wm_name(ewmh, window).sequence);
  PropertyRequest name(connection_, xcb_icccm_get_wm_name(connection_.xcb(), window).sequence);
  const DesktopAnswer<bool> managed = listed(clientList, window, deadline);
  if (!managed.ok()) return {managed.code, {}};
  if (!managed.value) return {kAXErrorInvalidUIElement, {}};

  const XAnswer<xcb_get_property_reply_t> netAnswer = netName.await(deadline);
  if (!netAnswer.ok()) return {failureCode(netAnswer.outcome, kAXErrorInvalidUIElement), {}};
  xcb_ewmh_get_utf8_strings_reply_t utf8{};
  if (xcb_ewmh_get_wm_name_from_reply(ewmh, &utf8, netAnswer.reply.get()) != 0) {
    return {kAXSuccess, titleText({utf8.strings, utf8.strings_len}, TitleEncoding::utf8)};
  }

  const XAnswer<xcb_get_property_reply_t> answer = name.await(deadline);
  if (!answer.ok()) return {failureCode(answer.outcome, kAXErrorInvalidUIElement), {}};
  xcb_get_property_reply_t* reply = answer.reply.get();
  if (reply->type == XCB_NONE || reply->format != 8) return {kAXSuccess, {}};
  // STRING is ISO 8859-1; UTF8_STRING is UTF-8; COMPOUND_TEXT keeps ASCII as it is, and
  // anything beyond reads as replacement characters.
  const TitleEncoding encoding =
      reply->type == XCB_ATOM_STRING ? TitleEncoding::latin1 : TitleEncoding::utf8;
  const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply));
  const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply));
  return {kAXSuccess, titleText({bytes, length}, encoding)};
}

int EwmhDesktop::activate(std::uint32_t window, Deadline deadline) {
  const SigpipeGuard guard;
  if (const int code = ready(deadline); code != kAXSuccess) return code;
  PropertyRequest clientList = clientListRequest();
  const XTimestamp time = connection_.serverTime(deadline);
  if (time.outcome != XOutcome::ok) return kAXErrorCannotComplete;
  const DesktopAnswer<bool> managed = listed(clientList, window, deadline);
  if (!managed.ok()) return managed.code;
  if (!managed.value) return kAXErrorInvalidUIElement;
  xcb_ewmh_request_change_active_window(connection_.ewmh(), connection_.screen(), window,
                                        XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, time.time, XCB_NONE);
  if (xcb_flush(connection_.xcb()) <= 0) {
    connection_.close();
    return kAXErrorCannotComplete;
  }
  return kAXSuccess;
}

}  // namespace zumi
