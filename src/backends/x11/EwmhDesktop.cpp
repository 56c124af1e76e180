// The desktop read and driven through EWMH properties and client messages, kept current by the
// server's property events.
#include "backends/x11/EwmhDesktop.h"

#include <poll.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <utility>

#include "backends/x11/SigpipeGuard.h"
#include "backends/x11/StackingOrder.h"
#include "backends/x11/TrustExplanation.h"
#include "backends/x11/WindowTitle.h"
#include "platform/Accessibility.h"

namespace zumi {

namespace {

using PropertyRequest = XRequest<xcb_get_property_reply_t>;

// The longest list of windows read, in 32-bit units.
constexpr std::uint32_t kListLongs = 1 << 16;
// The longest class read, in 32-bit units.
constexpr std::uint32_t kClassLongs = 256;
// Rounds of events and the reads they call for that one readEvents takes in; the rest waits for
// the next call, so that a window that changes its title without pause cannot hold the loop.
constexpr int kRounds = 4;

// A reply of another type or format, which includes a missing property, gives an empty list. The
// ids are copied because `list` merely points into the reply.
std::vector<std::uint32_t> windowsIn(xcb_get_property_reply_t* reply) {
  xcb_ewmh_get_windows_reply_t list{};
  // The list points into `reply`, which stays ours to free.
  if (xcb_ewmh_get_windows_from_reply(&list, reply) == 0) return {};
  return std::vector<std::uint32_t>(list.windows, list.windows + list.windows_len);
}

// A missing or wrongly typed property counts as not holding the atom, so a window without
// _NET_WM_STATE reads as not hidden.
bool holdsAtom(xcb_get_property_reply_t* reply, xcb_atom_t atom) {
  xcb_ewmh_get_atoms_reply_t atoms{};
  if (xcb_ewmh_get_atoms_from_reply(&atoms, reply) == 0) return false;
  return std::find(atoms.atoms, atoms.atoms + atoms.atoms_len, atom) !=
         atoms.atoms + atoms.atoms_len;
}

// The view points into `reply` and must not outlive it. A missing property has format 0 and so
// gives an empty view.
std::string_view bytesOf(xcb_get_property_reply_t* reply) {
  if (reply->format != 8) return {};
  return {static_cast<const char*>(xcb_get_property_value(reply)),
          static_cast<std::size_t>(xcb_get_property_value_length(reply))};
}

// The class of a WM_CLASS value ("instance\0class\0").
std::string classOf(std::string_view value) {
  // For "xterm\0XTerm\0" the first NUL is at 5; removing 6 bytes leaves "XTerm\0", cut at its NUL
  // to "XTerm". A value without any NUL has no class part and gives an empty string; a missing
  // final NUL is tolerated.
  const std::size_t instanceEnd = value.find('\0');
  if (instanceEnd == std::string_view::npos) return {};
  value.remove_prefix(instanceEnd + 1);
  return std::string(value.substr(0, value.find('\0')));
}

bool listed(const std::vector<std::uint32_t>& windows, std::uint32_t window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

EwmhDesktop::EwmhDesktop(std::string display) : connection_(std::move(display)) {}

int EwmhDesktop::fd() const {
  return connection_.fd();
}

std::uint64_t EwmhDesktop::bytesWritten() const {
  return connection_.bytesWritten();
}

void EwmhDesktop::listenTo(xcb_window_t window, std::uint32_t events) {
  // A window that is gone answers with an error event, which readEvents passes over.
  xcb_change_window_attributes(connection_.xcb(), window, XCB_CW_EVENT_MASK, &events);
}

// Only a timeout marks the connection as stalled. ready() then tests it with one small round trip
// before reading anything more.
void EwmhDesktop::fail(XOutcome outcome) {
  if (outcome == XOutcome::timedOut) stalled_ = true;
}

// Tells the listeners what has changed since they were last told: first the descriptor, then the
// contents. The public calls end their updates with it, so several raises of version_ lead to one
// changed_ call.
void EwmhDesktop::changed() {
  // The generation is compared as well because a new connection can be given the same descriptor
  // number as the old one.
  if (connection_.fd() != toldFd_ || connection_.generation() != toldGeneration_) {
    toldFd_ = connection_.fd();
    toldGeneration_ = connection_.generation();
    if (descriptorChanged_) descriptorChanged_(toldFd_);
  }
  if (version_ == announced_) return;
  // Noted before the callback runs, so that a callback which calls back into this object is not
  // told of the same version again.
  announced_ = version_;
  if (changed_) changed_();
}

// Opens the connection if need be and brings the tables up to date, all under one deadline of
// kWaitSec. Unreachable means the server did not answer in time or the connection failed;
// unavailable means it answered but no EWMH window manager was found.
LayerStatus EwmhDesktop::ready() {
  const Deadline deadline = deadlineAfter(kWaitSec);
  if (!connection_.open(deadline)) return LayerStatus::unreachable;
  if (tableGeneration_ != connection_.generation()) {
    // A new connection: everything is read afresh, after asking for word of its changes.
    tableGeneration_ = connection_.generation();
    stalled_ = false;
    managed_ = false;
    check_ = XCB_NONE;
    clientList_.clear();
    stacking_.clear();
    active_ = XCB_NONE;
    clients_.clear();
    clientDirty_.clear();
    ++version_;
    // Requested ahead of the first reads, so that a change to a root property after its read
    // arrives as an event.
    listenTo(connection_.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    const xcb_ewmh_connection_t* ewmh = connection_.ewmh();
    // Marking everything dirty is what starts the first full read: refresh() below works from
    // these marks alone.
    managerDirty_ = true;
    rootDirty_ = {ewmh->_NET_CLIENT_LIST, ewmh->_NET_CLIENT_LIST_STACKING,
                  ewmh->_NET_ACTIVE_WINDOW};
  } else if (stalled_) {
    // GetInputFocus is a cheap request that the server answers whatever the state of the desktop,
    // so its reply shows that the server responds again. While it gives no answer, the tables are
    // not refreshed and the marks wait.
    XRequest<xcb_get_input_focus_reply_t> probe(connection_,
                                                xcb_get_input_focus(connection_.xcb()).sequence);
    const XAnswer<xcb_get_input_focus_reply_t> answer = probe.await(deadline);
    if (!answer.ok()) return LayerStatus::unreachable;
    stalled_ = false;
  }
  if (!refresh(deadline) || connection_.fd() < 0) return LayerStatus::unreachable;
  return managed_ ? LayerStatus::ok : LayerStatus::unavailable;
}

// Only turns an event into dirty marks; the reading is left to refresh(). It can therefore run
// while a reply is being waited for, as activate() does through serverTime. The result says
// whether the event marked anything.
bool EwmhDesktop::take(const xcb_generic_event_t* event) {
  const xcb_ewmh_connection_t* ewmh = connection_.ewmh();
  // The top bit tells that an event was sent by another client with SendEvent; masking it off
  // treats both kinds alike. Errors have type 0 and reach the default case.
  switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
      const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      const xcb_atom_t atom = notify->atom;
      if (notify->window == connection_.root()) {
        if (atom == ewmh->_NET_SUPPORTING_WM_CHECK) {
          managerDirty_ = true;
        } else if (atom == ewmh->_NET_CLIENT_LIST || atom == ewmh->_NET_CLIENT_LIST_STACKING ||
                   atom == ewmh->_NET_ACTIVE_WINDOW) {
          rootDirty_.insert(atom);
        } else {
          return false;
        }
        return true;
      }
      // Events can still be queued for a window that has left the client list. Marking it would
      // put an entry in clientDirty_ for a window without a Client.
      if (!clients_.contains(notify->window)) return false;
      if (atom == ewmh->_NET_WM_PID || atom == ewmh->_NET_WM_STATE || atom == ewmh->_NET_WM_NAME ||
          atom == XCB_ATOM_WM_NAME || atom == ewmh->_NET_WM_DESKTOP || atom == XCB_ATOM_WM_CLASS) {
        clientDirty_[notify->window].insert(atom);
        return true;
      }
      return false;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
      // The check window goes away when its window manager ends, so its destruction calls for a
      // new look at whether one is running.
      if (destroyed->window != check_ || check_ == XCB_NONE) return false;
      managerDirty_ = true;
      return true;
    }
    default:
      return false;  // errors for windows that are gone, and what else comes
  }
}

// Drains the queue, reads what the events marked, and repeats for up to kRounds rounds. It does
// not open a connection, and it leaves one whose tables have not been reset yet to ready(). Marks
// that remain are kept for the next call.
void EwmhDesktop::readEvents() {
  const SigpipeGuard guard;
  if (connection_.fd() >= 0 && connection_.generation() == tableGeneration_) {
    xcb_connection_t* xcb = connection_.xcb();
    // Waiting for replies can pull further events off the socket into xcb's own queue, where a
    // poll on the descriptor would not show them. Another round picks these up.
    for (int round = 0; round < kRounds; ++round) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(xcb)) {
        take(event);
        std::free(event);
      }
      // xcb_poll_for_event returns null both for an empty queue and for a broken connection, so
      // the two are told apart here.
      if (xcb_connection_has_error(xcb) != 0) {
        connection_.close();
        break;
      }
      const bool dirty = managerDirty_ || !rootDirty_.empty() || !clientDirty_.empty();
      if (!dirty || !refresh(deadlineAfter(kWaitSec)) || connection_.fd() < 0) break;
    }
  }
  // Runs without a connection too, so that a closed descriptor is reported.
  changed();
}

// The order matters: reading the root can add windows and mark their properties, which
// refreshClients then reads in the same pass. A step that fails ends the pass with its unread
// marks in place, so a later call resumes there.
bool EwmhDesktop::refresh(Deadline deadline) {
  if (managerDirty_ && !refreshManager(deadline)) return false;
  if (!rootDirty_.empty() && !refreshRoot(deadline)) return false;
  return clientDirty_.empty() || refreshClients(deadline);
}

// Decides whether a window manager runs by the EWMH handshake: the root names a check window, and
// that window must name itself in the same property. If the root says 0x400001, the property on
// 0x400001 must also say 0x400001; a leftover id on the root alone does not pass.
bool EwmhDesktop::refreshManager(Deadline deadline) {
  xcb_ewmh_connection_t* ewmh = connection_.ewmh();
  PropertyRequest onRoot(connection_,
                         xcb_ewmh_get_supporting_wm_check(ewmh, connection_.root()).sequence);
  const XAnswer<xcb_get_property_reply_t> rootAnswer = onRoot.await(deadline);
  if (!rootAnswer.ok()) {
    fail(rootAnswer.outcome);
    return false;
  }
  managerDirty_ = false;
  xcb_window_t check = XCB_NONE;
  if (xcb_ewmh_get_supporting_wm_check_from_reply(&check, rootAnswer.reply.get()) == 0) {
    check = XCB_NONE;
  }
  bool managed = false;
  if (check != XCB_NONE) {
    // Asked to hear of its end before it is read, so that an end meanwhile is not missed.
    if (check != check_) listenTo(check, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    PropertyRequest onCheck(connection_, xcb_ewmh_get_supporting_wm_check(ewmh, check).sequence);
    const XAnswer<xcb_get_property_reply_t> checkAnswer = onCheck.await(deadline);
    // The window is gone when the manager that made it has ended and left the root's property.
    if (!checkAnswer.ok() && checkAnswer.outcome != XOutcome::xError) {
      fail(checkAnswer.outcome);
      // The root was read but the check window was not, so the mark is set again and the next
      // attempt starts from the root. managed_ and check_ keep their old values until then.
      managerDirty_ = true;
      return false;
    }
    xcb_window_t self = XCB_NONE;
    managed = checkAnswer.ok() &&
              xcb_ewmh_get_supporting_wm_check_from_reply(&self, checkAnswer.reply.get()) != 0 &&
              self == check;
  }
  // The version counts changes that a caller can see. A different check window with the same
  // verdict is not one.
  if (managed != managed_) ++version_;
  managed_ = managed;
  check_ = check;
  return true;
}

// Reads the marked root properties, with all requests sent before the first answer is awaited. A
// changed client list also decides which windows have an entry in clients_ and which of their
// properties refreshClients must read.
bool EwmhDesktop::refreshRoot(Deadline deadline) {
  xcb_connection_t* xcb = connection_.xcb();
  const xcb_ewmh_connection_t* ewmh = connection_.ewmh();
  const xcb_window_t root = connection_.root();
  std::deque<std::pair<xcb_atom_t, PropertyRequest>> requests;
  for (const xcb_atom_t atom : rootDirty_) {
    // Each request is built in place, and a deque does not move its elements when it grows at the
    // end.
    requests.emplace_back(
        std::piecewise_construct, std::forward_as_tuple(atom),
        std::forward_as_tuple(
            connection_,
            xcb_get_property(xcb, 0, root, atom, XCB_ATOM_WINDOW, 0, kListLongs).sequence));
  }
  for (auto& [atom, request] : requests) {
    const XAnswer<xcb_get_property_reply_t> answer = request.await(deadline);
    if (!answer.ok()) {
      fail(answer.outcome);
      return false;
    }
    // The mark goes only once its answer is here. After a timeout, this property and those not yet
    // reached stay marked and are asked for again.
    rootDirty_.erase(atom);
    if (atom == ewmh->_NET_ACTIVE_WINDOW) {
      xcb_window_t active = XCB_NONE;
      if (xcb_ewmh_get_active_window_from_reply(&active, answer.reply.get()) == 0) {
        active = XCB_NONE;
      }
      if (active != active_) ++version_;
      active_ = active;
      continue;
    }
    std::vector<std::uint32_t> windows = windowsIn(answer.reply.get());
    if (atom == ewmh->_NET_CLIENT_LIST_STACKING) {
      if (windows != stacking_) ++version_;
      stacking_ = std::move(windows);
      continue;
    }
    if (windows == clientList_) continue;
    ++version_;
    // Windows that left the list lose their events, their marks and their entry. Windows in both
    // lists keep what is known of them and are not read again.
    for (auto client = clients_.begin(); client != clients_.end();) {
      if (listed(windows, client->first)) {
        ++client;
        continue;
      }
      listenTo(client->first, XCB_EVENT_MASK_NO_EVENT);
      clientDirty_.erase(client->first);
      client = clients_.erase(client);
    }
    for (const std::uint32_t window : windows) {
      if (clients_.contains(window)) continue;
      // Asked to hear of its changes before its properties are read, so that none is missed.
      listenTo(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
      // The entry starts empty and its six properties are marked; until refreshClients has read
      // them, the window has no pid, title or class.
      clients_.emplace(window, Client{});
      clientDirty_[window] = {ewmh->_NET_WM_PID, ewmh->_NET_WM_STATE,   ewmh->_NET_WM_NAME,
                              XCB_ATOM_WM_NAME,  ewmh->_NET_WM_DESKTOP, XCB_ATOM_WM_CLASS};
    }
    clientList_ = std::move(windows);
  }
  return true;
}

// Reads just the marked properties, window by window, and applies each answer to its Client. If a
// read times out, the answers already applied stay and the rest remain marked.
bool EwmhDesktop::refreshClients(Deadline deadline) {
  xcb_connection_t* xcb = connection_.xcb();
  xcb_ewmh_connection_t* ewmh = connection_.ewmh();
  struct Read {
    Read(std::uint32_t id, xcb_atom_t property, XConnection& connection, unsigned sequence)
        : window(id), atom(property), request(connection, sequence) {}
    std::uint32_t window;
    xcb_atom_t atom;
    PropertyRequest request;
  };
  // The server returns no value when the stored type differs from the one asked for, so a wrongly
  // typed property reads as missing. WM_NAME is asked for with any type because its type decides
  // how the text is decoded.
  const auto typeOf = [ewmh](xcb_atom_t atom) -> xcb_atom_t {
    if (atom == ewmh->_NET_WM_PID || atom == ewmh->_NET_WM_DESKTOP) return XCB_ATOM_CARDINAL;
    if (atom == ewmh->_NET_WM_STATE) return XCB_ATOM_ATOM;
    if (atom == ewmh->_NET_WM_NAME) return ewmh->UTF8_STRING;
    return XCB_GET_PROPERTY_TYPE_ANY;
  };
  // Lengths are in 32-bit units, hence the title limit in bytes divided by 4. The limits bound how
  // much one window can make this read.
  const auto lengthOf = [ewmh](xcb_atom_t atom) -> std::uint32_t {
    if (atom == ewmh->_NET_WM_NAME || atom == XCB_ATOM_WM_NAME) return kTitleBytes / 4;
    if (atom == XCB_ATOM_WM_CLASS) return kClassLongs;
    return kListLongs;
  };
  // Every request is sent before the first reply is awaited.
  std::deque<Read> reads;
  for (const auto& [window, atoms] : clientDirty_) {
    for (const xcb_atom_t atom : atoms) {
      reads.emplace_back(
          window, atom, connection_,
          xcb_get_property(xcb, 0, window, atom, typeOf(atom), 0, lengthOf(atom)).sequence);
    }
  }
  for (Read& read : reads) {
    const XAnswer<xcb_get_property_reply_t> answer = read.request.await(deadline);
    // An X error is an answer too: it is taken below to mean that the window is gone. Any other
    // failure ends the pass.
    if (!answer.ok() && answer.outcome != XOutcome::xError) {
      fail(answer.outcome);
      return false;
    }
    auto dirty = clientDirty_.find(read.window);
    if (dirty != clientDirty_.end()) {
      dirty->second.erase(read.atom);
      // A window with no marks left must have no entry, because an empty clientDirty_ is how
      // refresh() knows that nothing is pending.
      if (dirty->second.empty()) clientDirty_.erase(dirty);
    }
    const auto client = clients_.find(read.window);
    // An earlier answer in this loop may have removed the window; its remaining answers are then
    // passed over.
    if (client == clients_.end()) continue;
    if (!answer.ok()) {
      // The window is gone; the client list says so next.
      clientDirty_.erase(read.window);
      clients_.erase(client);
      // clientList_ still holds the id until the root is read again. windows() skips an id without
      // a Client, so the window disappears from the result at once.
      ++version_;
      continue;
    }
    xcb_get_property_reply_t* reply = answer.reply.get();
    // The answer is applied to a copy and compared afterwards, so a property rewritten with the
    // same value does not raise the version or wake the listeners.
    Client value = client->second;
    if (read.atom == ewmh->_NET_WM_PID) {
      std::uint32_t pid = 0;
      // A pid must lie between 1 and the largest int. Both 0 and a value such as 4000000000, which
      // would not fit, count as naming no process.
      const bool named = xcb_ewmh_get_wm_pid_from_reply(&pid, reply) != 0 && pid >= 1 &&
                         pid <= static_cast<std::uint32_t>(std::numeric_limits<int>::max());
      value.pid = named ? std::optional<int>(static_cast<int>(pid)) : std::nullopt;
    } else if (read.atom == ewmh->_NET_WM_STATE) {
      value.hidden = holdsAtom(reply, ewmh->_NET_WM_STATE_HIDDEN);
    } else if (read.atom == ewmh->_NET_WM_NAME) {
      xcb_ewmh_get_utf8_strings_reply_t utf8{};
      // Kept apart from WM_NAME: a missing _NET_WM_NAME is nullopt, which makes windows() fall
      // back to WM_NAME, whereas an empty one is still used as the title.
      value.netName = xcb_ewmh_get_wm_name_from_reply(ewmh, &utf8, reply) != 0
                          ? std::optional<std::string>(
                                titleText({utf8.strings, utf8.strings_len}, TitleEncoding::utf8))
                          : std::nullopt;
    } else if (read.atom == XCB_ATOM_WM_NAME) {
      // STRING is ISO 8859-1; UTF8_STRING is UTF-8; COMPOUND_TEXT keeps ASCII as it is, and
      // anything beyond reads as replacement characters.
      const TitleEncoding encoding =
          reply->type == XCB_ATOM_STRING ? TitleEncoding::latin1 : TitleEncoding::utf8;
      value.name = reply->type == XCB_NONE ? std::string() : titleText(bytesOf(reply), encoding);
    } else if (read.atom == ewmh->_NET_WM_DESKTOP) {
      std::uint32_t desktop = 0;
      // A window on every desktop names none of them.
      const bool one = xcb_ewmh_get_wm_desktop_from_reply(&desktop, reply) != 0 &&
                       desktop <= static_cast<std::uint32_t>(std::numeric_limits<int>::max());
      value.desktop = one ? std::optional<int>(static_cast<int>(desktop)) : std::nullopt;
    } else if (read.atom == XCB_ATOM_WM_CLASS) {
      value.appId = classOf(bytesOf(reply));
    }
    if (value == client->second) continue;
    client->second = std::move(value);
    ++version_;
  }
  return true;
}

// Takes in queued events, has ready() read whatever is still marked, tells the listeners, and then
// builds the list from the tables without further requests. Any status but ok comes with an empty
// list, even if the tables still hold windows.
LayerWindows EwmhDesktop::windows() {
  readEvents();
  const SigpipeGuard guard;
  const LayerStatus status = ready();
  changed();
  if (status != LayerStatus::ok) return {status, {}};
  LayerWindows read;
  for (const std::uint32_t id : topFirst(clientList_, stacking_)) {
    const auto client = clients_.find(id);
    if (client == clients_.end()) continue;
    const Client& value = client->second;
    read.windows.push_back(LayerWindow{.id = id,
                                       .appId = value.appId,
                                       .pid = value.pid,
                                       .title = value.netName ? *value.netName : value.name,
                                       .minimized = value.hidden,
                                       .active = id == active_,
                                       .desktop = value.desktop});
  }
  return read;
}

// Maps the status to the accessibility code for which trustExplanation gives a text. It brings the
// tables up to date just as windows() does, so it can block and can call the listeners.
LayerAvailability EwmhDesktop::availability() {
  readEvents();
  const SigpipeGuard guard;
  const LayerStatus status = ready();
  changed();
  const int state = status == LayerStatus::ok            ? kAXSuccess
                    : status == LayerStatus::unavailable ? kAXErrorAPIDisabled
                                                         : kAXErrorCannotComplete;
  return {status, trustExplanation(state)};
}

// Asks the window manager to activate the window. Here ok means that the request was sent, not
// that the manager followed it. `timeoutSec` covers the time stamp and the reads after it;
// readEvents() and ready() run on kWaitSec before that.
LayerStatus EwmhDesktop::activate(std::uint64_t window, double timeoutSec) {
  readEvents();
  const SigpipeGuard guard;
  const LayerStatus status = ready();
  if (status != LayerStatus::ok) {
    changed();
    return status;
  }
  const Deadline deadline = deadlineAfter(timeoutSec);
  // The time stamp's round trip also brings every event sent before it: once they are read, a
  // window managed a moment ago is known.
  const XTimestamp time =
      connection_.serverTime(deadline, [this](const xcb_generic_event_t* event) { take(event); });
  if (time.outcome != XOutcome::ok) {
    fail(time.outcome);
    changed();
    return LayerStatus::unreachable;
  }
  // Events taken during the round trip only left marks; this reads them, so that the check below
  // sees the current client list.
  const bool current = refresh(deadline) && connection_.fd() >= 0;
  changed();
  if (!current) return LayerStatus::unreachable;
  // The range is tested before the cast: 0x100000001 would otherwise shrink to 1 and could match
  // another window.
  if (window > std::numeric_limits<std::uint32_t>::max() ||
      !listed(clientList_, static_cast<std::uint32_t>(window))) {
    return LayerStatus::noWindow;
  }
  // Sent as a pager's request with a fresh server time, since a window manager may refuse an
  // activation that looks older than the user's last action.
  xcb_ewmh_request_change_active_window(connection_.ewmh(), connection_.screen(),
                                        static_cast<xcb_window_t>(window),
                                        XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, time.time, XCB_NONE);
  // The request sits in xcb's buffer until it is flushed; a result of 0 or less means the
  // connection has failed.
  if (xcb_flush(connection_.xcb()) <= 0) {
    connection_.close();
    changed();
    return LayerStatus::unreachable;
  }
  return LayerStatus::ok;
}

// There is no separate message: the same _NET_ACTIVE_WINDOW request is sent, so a window that is
// brought back is also asked to become active, and the results are those of activate().
LayerStatus EwmhDesktop::unminimize(std::uint64_t window, double timeoutSec) {
  return activate(window, timeoutSec);
}

// Waits until version_ differs from its value on entry. The value is noted before the first
// readEvents(), so a change already waiting in the queue counts and returns at once. Wakeups that
// alter nothing visible just continue the wait with the time that is left.
bool EwmhDesktop::waitForChange(double timeoutSec) {
  const Deadline deadline = deadlineAfter(timeoutSec);
  const std::uint64_t before = version_;
  readEvents();
  while (version_ == before) {
    const int left = millisecondsLeft(deadline);
    if (left == 0) break;
    // Without a connection there is nothing to wait on but the time.
    const int descriptor = connection_.generation() == tableGeneration_ ? connection_.fd() : -1;
    pollfd readable{descriptor, POLLIN, 0};
    // Without a descriptor, poll gets no entries and simply sleeps for the time left, after which
    // the loop ends. With one, a timeout or an interrupting signal leads to another read and a new
    // look at the deadline.
    if (::poll(&readable, descriptor < 0 ? 0 : 1, left) <= 0 && descriptor < 0) break;
    readEvents();
  }
  return version_ != before;
}

}  // namespace zumi
