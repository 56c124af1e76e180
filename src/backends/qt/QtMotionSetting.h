// GNOME's animation switch (org.gnome.desktop.interface enable-animations), read and followed in
// process through GSettings on the GLib main loop that Qt runs, so that asking for it costs
// nothing.
#pragma once

#include <optional>
#include <string>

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

  std::optional<std::string> schemaDirectory_;
  std::optional<bool> reduce_;
  _GSettings* followed_ = nullptr;
  unsigned long handler_ = 0;
};

}  // namespace zumi
