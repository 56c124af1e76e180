// The program's own connection to the X server, whose every wait has a deadline.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "backends/linux/Deadline.h"

namespace zumi {

// How a wait for the server ended.
enum class XOutcome {
  ok,        // the reply came
  xError,    // the server answered with an error, for example for a window that is gone
  timedOut,  // no answer by the deadline (the connection is closed after a few in a row)
  lost,      // there is no connection or it broke; it has been closed
};

struct FreeDeleter {
  void operator()(void* memory) const { std::free(memory); }
};

template <class Reply>
struct XAnswer {
  XOutcome outcome = XOutcome::lost;
  std::unique_ptr<Reply, FreeDeleter> reply;  // set when ok
  bool ok() const { return outcome == XOutcome::ok; }
};

struct XTimestamp {
  XOutcome outcome = XOutcome::lost;
  xcb_timestamp_t time = XCB_CURRENT_TIME;
};

// Opened lazily and in the background from a display name; closed when the server breaks the
// connection or stops answering (kTimeoutsBeforeClosing waits in a row without an answer), and
// opened again at a later call.
class XConnection {
 public:
  // A slow answer now and then (a busy machine) keeps the connection; this many in a row close
  // it.
  static constexpr int kTimeoutsBeforeClosing = 3;

  // `display` names the server as $DISPLAY does; empty: $DISPLAY when the connection is opened.
  explicit XConnection(std::string display = {});
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  // Opens the connection unless it is open; true when it is. Opening runs on a helper thread,
  // because connecting to a server that accepts but does not answer would block: an attempt
  // that has not finished by the deadline goes on and a later call takes it up.
  bool open(Deadline deadline);
  void close();
  // Counts the connections made; what is learnt about a server holds for one connection.
  std::uint64_t generation() const { return generation_; }

  // Valid while open.
  xcb_connection_t* xcb() const;
  xcb_ewmh_connection_t* ewmh() const;
  int screen() const;
  xcb_window_t root() const;

  // Waits for the reply to the request numbered `sequence` of connection `generation`. A reply
  // that is not waited for must be discarded.
  XOutcome awaitReply(std::uint64_t generation, unsigned sequence, Deadline deadline, void** reply);
  void discardReply(std::uint64_t generation, unsigned sequence);

  // A current server time: the time stamp of a property change on the connection's own window.
  // The other events that arrive meanwhile go to `other`, in their order.
  XTimestamp serverTime(Deadline deadline,
                        const std::function<void(const xcb_generic_event_t*)>& other);
  // The descriptor of the open connection; -1 while closed.
  int fd() const;
  // Bytes written to the server on the open connection; 0 while closed.
  std::uint64_t bytesWritten() const;

 private:
  struct Opened;
  struct Attempt;

  // Connects, interns the EWMH atoms and creates the clock window; null on failure. Blocks, so
  // it runs on the helper thread.
  static std::unique_ptr<Opened> openDisplay(const std::string& display);
  bool startAttempt();
  // Waits until the server can be read or the deadline passes; false when the connection
  // broke (then it is closed) or the deadline passed, and `outcome` says which.
  bool waitReadable(Deadline deadline, XOutcome& outcome);
  void noteTimeout();

  std::string display_;
  std::unique_ptr<Opened> opened_;
  std::shared_ptr<Attempt> attempt_;
  std::uint64_t generation_ = 0;
  int unanswered_ = 0;  // waits in a row that ended without an answer
};

// A request whose reply is still to come: waited for once, or discarded when dropped.
template <class Reply>
class XRequest {
 public:
  XRequest(XConnection& connection, unsigned sequence)
      : connection_(connection), generation_(connection.generation()), sequence_(sequence) {}
  ~XRequest() {
    if (!taken_) connection_.discardReply(generation_, sequence_);
  }
  XRequest(const XRequest&) = delete;
  XRequest& operator=(const XRequest&) = delete;

  XAnswer<Reply> await(Deadline deadline) {
    XAnswer<Reply> answer;
    if (taken_) return answer;
    taken_ = true;
    void* reply = nullptr;
    answer.outcome = connection_.awaitReply(generation_, sequence_, deadline, &reply);
    answer.reply.reset(static_cast<Reply*>(reply));
    return answer;
  }

 private:
  XConnection& connection_;
  std::uint64_t generation_;
  unsigned sequence_;
  bool taken_ = false;
};

}  // namespace zumi
