// The session bus probe: one connection through GIO, given up at the deadline.
#include "backends/qt/SessionBusProbe.h"

#include <gio/gio.h>

#include <cstdlib>

namespace zumi {

namespace {

// What the connection attempt came to; it outlives the probe when the attempt does not end
// when cancelled.
struct Attempt {
  bool done = false;
  GDBusConnection* bus = nullptr;
};

void connected(GObject*, GAsyncResult* result, void* data) {
  auto* attempt = static_cast<Attempt*>(data);
  attempt->bus = g_dbus_connection_new_for_address_finish(result, nullptr);
  attempt->done = true;
}

// Runs `context` until `attempt` is done or `timeoutMs` have passed; true when it is done.
bool runUntilDone(GMainContext* context, const Attempt& attempt, int timeoutMs) {
  const gint64 deadline = g_get_monotonic_time() + gint64{timeoutMs} * 1000;
  GSource* timer = g_timeout_source_new(static_cast<guint>(timeoutMs));
  g_source_set_callback(
      timer, [](void*) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
  g_source_attach(timer, context);
  while (!attempt.done && g_get_monotonic_time() < deadline)
    g_main_context_iteration(context, TRUE);
  g_source_destroy(timer);
  g_source_unref(timer);
  return attempt.done;
}

}  // namespace

bool sessionBusAnswers(int timeoutMs) {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || address[0] == '\0') return false;
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  GCancellable* cancellable = g_cancellable_new();
  auto* attempt = new Attempt;
  g_dbus_connection_new_for_address(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, cancellable, connected, attempt);
  const bool inTime = runUntilDone(context, *attempt, timeoutMs);
  if (!inTime) {
    g_cancellable_cancel(cancellable);
    // Cancelled, the attempt ends at once; should it not, it is left to itself.
    runUntilDone(context, *attempt, timeoutMs);
  }
  const bool ended = attempt->done;
  const bool answered = inTime && attempt->bus != nullptr;
  if (attempt->bus != nullptr) {
    g_dbus_connection_close_sync(attempt->bus, nullptr, nullptr);
    g_object_unref(attempt->bus);
  }
  if (ended) delete attempt;
  g_object_unref(cancellable);
  g_main_context_pop_thread_default(context);
  if (ended) g_main_context_unref(context);
  return answered;
}

}  // namespace zumi
