// GNOME's animation switch, read and followed in process through GSettings.
#include "backends/qt/QtMotionSetting.h"

#include <gio/gio.h>

namespace zumi {

namespace {

constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kKey = "enable-animations";

// The schema source to look in, with a reference of its own; null when there is none.
GSettingsSchemaSource* schemaSource(const std::optional<std::string>& directory) {
  if (!directory) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    return source != nullptr ? g_settings_schema_source_ref(source) : nullptr;
  }
  // A directory without compiled schemas is a machine without the schema, not a failure.
  return g_settings_schema_source_new_from_directory(directory->c_str(), nullptr, FALSE, nullptr);
}

// How long after the session bus went away it is asked for again.
constexpr unsigned kBusRetrySec = 5;

}  // namespace

// A request for the session bus that has not been answered yet; `owner` is cleared when the
// setting goes first.
struct QtMotionSetting::BusRequest {
  QtMotionSetting* owner;
};

QtMotionSetting::QtMotionSetting(std::optional<std::string> schemaDirectory)
    : schemaDirectory_(std::move(schemaDirectory)) {}

QtMotionSetting::~QtMotionSetting() {
  stop();
  if (request_ != nullptr) request_->owner = nullptr;
  if (retry_ != 0) g_source_remove(retry_);
  if (bus_ != nullptr) {
    g_signal_handler_disconnect(bus_, closedHandler_);
    g_object_unref(bus_);
  }
}

GSettings* QtMotionSetting::open() {
  // Creating settings for a schema that is not installed aborts the process: look first.
  GSettingsSchemaSource* source = schemaSource(schemaDirectory_);
  if (source == nullptr) return nullptr;
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
  g_settings_schema_source_unref(source);
  if (schema == nullptr) return nullptr;
  GSettings* settings = nullptr;
  if (g_settings_schema_has_key(schema, kKey)) {
    settings = g_settings_new_full(schema, nullptr, nullptr);
  }
  g_settings_schema_unref(schema);
  return settings;
}

void QtMotionSetting::read() {
  GSettings* settings = followed_ != nullptr ? followed_ : open();
  reduce_ = settings != nullptr && !g_settings_get_boolean(settings, kKey);
  if (settings != nullptr && settings != followed_) g_object_unref(settings);
}

bool QtMotionSetting::reduceMotion() {
  if (!reduce_) read();
  return *reduce_;
}

void QtMotionSetting::follow() {
  if (followed_ != nullptr) return;
  keepRunningWithoutBus();
  followed_ = open();
  if (followed_ != nullptr) {
    handler_ = g_signal_connect(followed_, "changed::enable-animations", G_CALLBACK(changed), this);
  }
  // Settings report changes only of keys read after a handler was connected.
  read();
}

void QtMotionSetting::stop() {
  if (followed_ == nullptr) return;
  g_signal_handler_disconnect(followed_, handler_);
  g_object_unref(followed_);
  followed_ = nullptr;
  handler_ = 0;
}

void QtMotionSetting::keepRunningWithoutBus() {
  if (request_ != nullptr || bus_ != nullptr) return;
  request_ = new BusRequest{this};
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, busReady, request_);
}

void QtMotionSetting::busReady(GObject*, GAsyncResult* result, void* data) {
  auto* request = static_cast<BusRequest*>(data);
  QtMotionSetting* self = request->owner;
  delete request;
  GDBusConnection* bus = g_bus_get_finish(result, nullptr);
  if (bus != nullptr) g_dbus_connection_set_exit_on_close(bus, FALSE);
  if (self == nullptr) {
    if (bus != nullptr) g_object_unref(bus);
    return;
  }
  self->request_ = nullptr;
  if (bus == nullptr) {
    // Without a bus at start there is nothing to lose; after a loss, the bus may come back.
    if (self->busLost_) self->askAgainLater();
    return;
  }
  self->bus_ = bus;
  self->closedHandler_ = g_signal_connect(bus, "closed", G_CALLBACK(busClosed), self);
  if (self->busLost_ && self->followed_ != nullptr) {
    // The settings followed changes through the bus that went away: opened again, they follow
    // them through this one.
    self->stop();
    self->follow();
  }
  self->busLost_ = false;
}

void QtMotionSetting::busClosed(GDBusConnection* bus, int, GError*, void* self) {
  auto* setting = static_cast<QtMotionSetting*>(self);
  g_signal_handler_disconnect(bus, setting->closedHandler_);
  g_object_unref(bus);
  setting->bus_ = nullptr;
  setting->busLost_ = true;
  setting->askAgainLater();
}

void QtMotionSetting::askAgainLater() {
  if (retry_ != 0) return;
  retry_ = g_timeout_add_seconds(
      kBusRetrySec,
      [](void* self) -> gboolean {
        auto* setting = static_cast<QtMotionSetting*>(self);
        setting->retry_ = 0;
        setting->keepRunningWithoutBus();
        return G_SOURCE_REMOVE;
      },
      this);
}

void QtMotionSetting::changed(GSettings* settings, const char* key, void* self) {
  static_cast<QtMotionSetting*>(self)->reduce_ = !g_settings_get_boolean(settings, key);
}

}  // namespace zumi
