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

}  // namespace

QtMotionSetting::QtMotionSetting(std::optional<std::string> schemaDirectory)
    : schemaDirectory_(std::move(schemaDirectory)) {}

QtMotionSetting::~QtMotionSetting() {
  stop();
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

void QtMotionSetting::changed(GSettings* settings, const char* key, void* self) {
  static_cast<QtMotionSetting*>(self)->reduce_ = !g_settings_get_boolean(settings, key);
}

}  // namespace zumi
