// GNOME's animation switch (org.gnome.desktop.interface enable-animations), read and followed in
// process through GSettings on the GLib main loop that Qt runs, so that asking for it costs
// nothing. Following it opens GLib's shared session-bus connection, which by default ends the
// process when the bus goes away: this one keeps the process running, and follows the setting
// again through the bus that comes back.
#pragma once

#include <optional>
#include <string>

struct _GAsyncResult;
struct _GDBusConnection;
struct _GError;
struct _GObject;
struct _GSettings;
struct _GSettingsSchemaSource;

namespace zumi {

class QtMotionSetting {
 public:
  // The schema is looked up in the system's schema directories, or with `schemaDirectory` in
  // that directory alone.
  explicit QtMotionSetting(std::optional<std::string> schemaDirectory = std::nullopt);
  QtMotionSetting(const QtMotionSetting&) = delete;
  QtMotionSetting& operator=(const QtMotionSetting&) = delete;
  ~QtMotionSetting();

  // True when the desktop has animations switched off. Without the schema or the key, false.
  bool reduceMotion();
  // Starts following changes of the setting; `stop` ends that.
  void follow();
  void stop();

 private:
  // The settings object; null when the schema or its key is not installed.
  _GSettings* open();
  void read();
  static void changed(_GSettings* settings, const char* key, void* self);
  // Asks for the shared session bus without waiting, and tells it not to end the process.
  void keepRunningWithoutBus();
  void askAgainLater();
  static void busReady(_GObject* source, _GAsyncResult* result, void* request);
  static void busClosed(_GDBusConnection* bus, int remotePeerVanished, _GError* error, void* self);

  struct BusRequest;

  std::optional<std::string> schemaDirectory_;
  std::optional<bool> reduce_;
  _GSettings* followed_ = nullptr;
  unsigned long handler_ = 0;
  BusRequest* request_ = nullptr;    // the bus asked for and not there yet
  _GDBusConnection* bus_ = nullptr;  // the shared session bus, told to leave the process be
  unsigned long closedHandler_ = 0;
  unsigned retry_ = 0;    // the GLib source that asks for the bus again
  bool busLost_ = false;  // the bus went away and has not come back yet
};

}  // namespace zumi
