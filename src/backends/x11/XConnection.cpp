// The program's own connection to the X server, opened in the background, waited on with deadlines.
#include "backends/x11/XConnection.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <xcb/xcbext.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace zumi {

// Keeps one X connection whose blocking setup runs on a detached helper thread, so a caller waits
// only up to its deadline. `open` starts or resumes an Attempt, shared by both threads under its
// mutex, and moves the finished Opened out of it; after that the helper no longer touches it.
// Replies and server times are looked for in xcb's queues first, and the descriptor is polled only
// when they are not there. A broken connection or several timeouts in a row close it, and the next
// `open` connects anew under a higher generation.
struct XConnection::Opened {
  xcb_connection_t* connection = nullptr;
  xcb_ewmh_connection_t ewmh{};
  bool atoms = false;  // `ewmh` holds interned atoms and must be wiped
  int screen = 0;
  xcb_window_t root = XCB_NONE;
  xcb_window_t clock = XCB_NONE;  // our own unmapped window; its property changes carry times

  Opened() = default;
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  ~Opened() {
    if (atoms) xcb_ewmh_connection_wipe(&ewmh);
    if (connection != nullptr) xcb_disconnect(connection);
  }
};

struct XConnection::Attempt {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  bool abandoned = false;  // the connection object is gone; the helper cleans up
  std::unique_ptr<Opened> result;
};

XConnection::XConnection(std::string display) : display_(std::move(display)) {}

XConnection::~XConnection() {
  close();
  // Under the mutex the helper has either stored its result, which is freed with the last
  // reference to the attempt, or will see `abandoned` and drop what it opened. The destructor does
  // not wait for the connecting itself.
  if (attempt_) {
    const std::lock_guard lock(attempt_->mutex);
    attempt_->abandoned = true;
  }
}

bool XConnection::startAttempt() {
  std::string display = display_;
  if (display.empty()) {
    const char* variable = std::getenv("DISPLAY");
    if (variable == nullptr || variable[0] == '\0') return false;
    display = variable;
  }
  auto attempt = std::make_shared<Attempt>();
  try {
    // The lambda holds copies of the attempt and the name and no `this`, because it may outlive
    // the connection object.
    std::thread([attempt, display] {
      // This thread only connects: a write to a server that vanishes meanwhile must fail, not
      // end the program.
      sigset_t signals;
      sigemptyset(&signals);
      sigaddset(&signals, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &signals, nullptr);
      std::unique_ptr<Opened> opened = openDisplay(display);
      const std::lock_guard lock(attempt->mutex);
      if (attempt->abandoned) return;  // `opened` closes again here
      attempt->result = std::move(opened);
      attempt->done = true;
      attempt->finished.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  attempt_ = std::move(attempt);
  return true;
}

bool XConnection::open(Deadline deadline) {
  if (opened_) {
    if (xcb_connection_has_error(opened_->connection) == 0) return true;
    close();
  }
  // An attempt that failed before this call says nothing about the server now: try again.
  for (int round = 0; round < 2; ++round) {
    if (!attempt_ && !startAttempt()) return false;
    std::unique_lock lock(attempt_->mutex);
    // Read before waiting: a null result already there comes from an attempt that failed earlier,
    // so the loop makes one fresh attempt. A failure during this wait returns false at once.
    const bool stale = attempt_->done && !attempt_->result;
    attempt_->finished.wait_until(lock, deadline, [this] { return attempt_->done; });
    // `attempt_` stays set, so the next `open` waits on the same helper instead of starting
    // another.
    if (!attempt_->done) return false;
    std::unique_ptr<Opened> result = std::move(attempt_->result);
    // Unlocked before the reset, which may free the mutex as its last owner.
    lock.unlock();
    attempt_.reset();
    if (result) {
      opened_ = std::move(result);
      ++generation_;
      return true;
    }
    if (!stale) return false;
  }
  return false;
}

void XConnection::close() {
  opened_.reset();
  unanswered_ = 0;
}

// With the limit of 3, the third timeout in a row closes the connection. `close` zeroes the count,
// and so does a reply or a time stamp that arrives.
void XConnection::noteTimeout() {
  // A server that keeps not answering is given up on: requests sent to it would pile up.
  if (++unanswered_ >= kTimeoutsBeforeClosing) close();
}

xcb_connection_t* XConnection::xcb() const {
  return opened_->connection;
}
xcb_ewmh_connection_t* XConnection::ewmh() const {
  return &opened_->ewmh;
}
int XConnection::screen() const {
  return opened_->screen;
}
xcb_window_t XConnection::root() const {
  return opened_->root;
}

bool XConnection::waitReadable(Deadline deadline, XOutcome& outcome) {
  if (xcb_connection_has_error(opened_->connection) != 0) {
    close();
    outcome = XOutcome::lost;
    return false;
  }
  const int left = millisecondsLeft(deadline);
  if (left == 0) {
    outcome = XOutcome::timedOut;
    return false;
  }
  pollfd descriptor{xcb_get_file_descriptor(opened_->connection), POLLIN, 0};
  // A poll that times out and one interrupted by a signal both end in true: the caller looks in
  // xcb's queue again, and the next call finds out whether the deadline has passed.
  if (::poll(&descriptor, 1, left) < 0 && errno != EINTR) {
    close();
    outcome = XOutcome::lost;
    return false;
  }
  return true;
}

XOutcome XConnection::awaitReply(std::uint64_t generation, unsigned sequence, Deadline deadline,
                                 void** reply) {
  *reply = nullptr;
  // Sequence numbers are counted per connection, so after a reopening an old number could match
  // another request's reply; the generation rules that out.
  if (!opened_ || generation != generation_) return XOutcome::lost;
  if (xcb_flush(opened_->connection) <= 0) {
    close();
    return XOutcome::lost;
  }
  for (;;) {
    void* answer = nullptr;
    xcb_generic_error_t* error = nullptr;
    // xcb may already have read the reply while handling something else, and the descriptor would
    // not turn readable for it again; hence this look before each wait. A nonzero return also
    // covers a broken connection, which is why the error state is tested before the answer.
    if (xcb_poll_for_reply(opened_->connection, sequence, &answer, &error) != 0) {
      if (xcb_connection_has_error(opened_->connection) != 0) {
        std::free(answer);
        std::free(error);
        close();
        return XOutcome::lost;
      }
      if (error != nullptr || answer == nullptr) {
        std::free(answer);
        std::free(error);
        return XOutcome::xError;
      }
      *reply = answer;
      unanswered_ = 0;
      return XOutcome::ok;
    }
    XOutcome outcome = XOutcome::ok;
    if (!waitReadable(deadline, outcome)) {
      if (outcome == XOutcome::timedOut) {
        // Discarded first, since `noteTimeout` may close the connection and leave `opened_` null.
        xcb_discard_reply(opened_->connection, sequence);
        noteTimeout();
      }
      return outcome;
    }
  }
}

void XConnection::discardReply(std::uint64_t generation, unsigned sequence) {
  if (opened_ && generation == generation_) xcb_discard_reply(opened_->connection, sequence);
}

int XConnection::fd() const {
  return opened_ ? xcb_get_file_descriptor(opened_->connection) : -1;
}

std::uint64_t XConnection::bytesWritten() const {
  return opened_ ? xcb_total_written(opened_->connection) : 0;
}

XTimestamp XConnection::serverTime(Deadline deadline,
                                   const std::function<void(const xcb_generic_event_t*)>& other) {
  if (!opened_) return {};
  // Appending nothing changes nothing but still makes the server report a property change.
  xcb_change_property(opened_->connection, XCB_PROP_MODE_APPEND, opened_->clock, XCB_ATOM_WM_NAME,
                      XCB_ATOM_STRING, 8, 0, nullptr);
  if (xcb_flush(opened_->connection) <= 0) {
    close();
    return {};
  }
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(opened_->connection)) {
      const bool change = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
      const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
      const bool ours = change && notify->window == opened_->clock;
      const xcb_timestamp_t time = ours ? notify->time : XCB_CURRENT_TIME;
      if (!ours && other) other(event);
      std::free(event);
      if (ours) {
        unanswered_ = 0;
        return {XOutcome::ok, time};
      }
    }
    XOutcome outcome = XOutcome::ok;
    if (!waitReadable(deadline, outcome)) {
      if (outcome == XOutcome::timedOut) noteTimeout();
      return {outcome, XCB_CURRENT_TIME};
    }
  }
}

std::unique_ptr<XConnection::Opened> XConnection::openDisplay(const std::string& display) {
  auto opened = std::make_unique<Opened>();
  int screen = 0;
  opened->connection = xcb_connect(display.c_str(), &screen);
  xcb_connection_t* connection = opened->connection;
  // xcb_connect returns an object even when it fails; Opened's destructor disconnects it on this
  // and every later early return.
  if (xcb_connection_has_error(connection) != 0) return nullptr;
  xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(connection, &opened->ewmh);
  if (cookies == nullptr) return nullptr;
  // Frees the cookies; on failure it also wipes what it allocated.
  if (xcb_ewmh_init_atoms_replies(&opened->ewmh, cookies, nullptr) == 0) return nullptr;
  // Set only now: after a failed interning nothing is left to wipe, and the destructor would wipe
  // it a second time.
  opened->atoms = true;
  // The screen number comes from the display name: ":0.1" asks for screen 1 and is refused when
  // the server has a single screen.
  if (screen < 0 || screen >= opened->ewmh.nb_screens) return nullptr;
  opened->screen = screen;
  opened->root = opened->ewmh.screens[screen]->root;
  opened->clock = xcb_generate_id(connection);
  // Without this mask the server would not report the property changes that `serverTime` waits
  // for.
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(connection, 0, opened->clock, opened->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  if (xcb_flush(connection) <= 0) return nullptr;
  return opened;
}

}  // namespace zumi
