// GNOME's animation switch (org.gnome.desktop.interface enable-animations), read once and then
// followed, so that asking for it costs nothing.
#pragma once

#include <QProcess>
#include <memory>
#include <optional>
#include <string_view>

namespace zumi {

// The value in a line that `gsettings get` or `gsettings monitor` prints for enable-animations
// ("false", or "enable-animations: false"); absent when the line holds no boolean.
std::optional<bool> parseEnableAnimations(std::string_view line);

class QtMotionSetting {
 public:
  QtMotionSetting() = default;
  QtMotionSetting(const QtMotionSetting&) = delete;
  QtMotionSetting& operator=(const QtMotionSetting&) = delete;
  ~QtMotionSetting();

  // True when the desktop has animations switched off. Without gsettings or the schema, false.
  bool reduceMotion();
  // Starts following changes of the setting; `stop` ends that.
  void follow();
  void stop();

 private:
  void take(std::string_view output);

  std::optional<bool> reduce_;
  std::unique_ptr<QProcess> monitor_;
};

}  // namespace zumi
