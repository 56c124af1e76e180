// The controller's file-protocol operations: readWindows, readControl and writeHeartbeat.
#include "app/MenuController.h"
#include "protocol/GeometryText.h"
#include "protocol/Heartbeat.h"
#include "protocol/StorageFiles.h"
#include "protocol/WindowRegistry.h"
#include "strip/TitleText.h"

namespace zumi {

std::vector<WindowEntry> MenuController::readWindows() {
  return zumi::readWindows(manager_, platform_.processes, storage_, platform_.clock, registryCache);
}

std::optional<Control> MenuController::readControl() {
  return zumi::readControl(manager_, storage_);
}

void MenuController::writeHeartbeat() {
  // Once termination has removed the file, work still unwinding (a click whose menu chose
  // "quit") must not bring it back.
  if (life_.terminated) return;
  // The button and its window, looked up once.
  Button* button = strip_.strip ? strip_.strip->button() : nullptr;
  const std::optional<StripWindow> window = button ? button->window() : std::nullopt;

  // The 18 values with their fallbacks.
  HeartbeatValues values;
  values.pid = platform_.processes.ownPid();
  values.time = platform_.clock.nowMs();
  values.standalone = tick_.standalone;
  values.connectedWindows = tick_.connectedWindows;
  values.projects = static_cast<std::int64_t>(tick_.items.size());
  values.statusItemVisible = strip_.strip && strip_.strip->isVisible();
  values.buttonWindowVisible = window && window->visible;
  values.buttonTitle = button ? plainText(button->title()) : std::string();
  if (strip_.strip) values.buttonTitles = {values.buttonTitle};
  values.statusItemCount = strip_.strip ? 1 : 0;
  if (window) {
    values.buttonFrame = stringFromRect(window->frame);
    values.screen = window->screenName.value_or(std::string());
  }
  values.version = platform_.bundles.ownVersion();
  values.launching = switching_.launching;
  values.lastClick = switching_.lastClick;
  values.lastSwitch = switching_.lastSwitch;
  values.windowDetection = bindings_.windowDetection;

  // Steps 3 to 6: serialise, then replace the file; every failure is silent.
  const auto bytes = serializeJson(heartbeatJson(values));
  if (!bytes) return;
  static_cast<void>(manager_.writeAtomic(pathIn(storage_, kHeartbeatFile), *bytes));
}

}  // namespace zumi
