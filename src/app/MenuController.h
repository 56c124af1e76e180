// The one controller: the operations the platform calls, and the run-time state they keep, in one
// private group per feature. Each operation lives in the file of app/ named after it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CreationState.h"
#include "app/LifeState.h"
#include "app/NoticeState.h"
#include "app/StripState.h"
#include "app/SwitchState.h"
#include "app/TickState.h"
#include "app/WindowBindings.h"
#include "model/Item.h"
#include "model/LabelMap.h"
#include "platform/Platform.h"
#include "protocol/LastAnswer.h"
#include "protocol/Records.h"
#include "protocol/RegistryCache.h"
#include "text/Canonical.h"

namespace zumi {

using Json = nlohmann::json;

// Who asks for a switch: a click (the strip, the menu, the jump to a waiting agent), which
// records a refusal in `lastClick`, or a notice, which keeps out of the click's record.
enum class OpenSource { click, notice };

class MenuController {
 public:
  MenuController(Platform platform, std::string storage, std::string cli, int lockFD,
                 bool standalone);
  ~MenuController();
  MenuController(const MenuController&) = delete;
  MenuController& operator=(const MenuController&) = delete;

  // Life (MenuController.cpp)
  void applicationDidFinishLaunching();
  void applicationWillTerminate();
  void restoreMenuBar();
  void quitApp();
  void notify(const std::string& message);

  // Registry, control file and heartbeat (ControllerProtocol.cpp)
  std::vector<WindowEntry> readWindows();
  std::optional<Control> readControl();
  void writeHeartbeat();

  // The tick and the items (ControllerTick.cpp, ControllerLabels.cpp)
  void tick();
  const LabelMap& shortLabels();

  // The strip (ControllerRender.cpp, ControllerStatusItem.cpp, ControllerAnimation.cpp)
  void render();
  std::unique_ptr<StatusItem> makeStatusItem(const std::string& name, double position);
  void animateIcons();
  // Runs the animation timer exactly while the strip's title holds a spinner: a step without
  // one changes nothing, and a timer firing eight times a second would wake the program for it.
  void paceAnimation();

  // Clicks, menu, switching, detection (ControllerStripClick.cpp, ControllerMenuChoice.cpp,
  // ControllerOpenProject.cpp, ControllerWindowDetection.cpp)
  void projectClicked();
  MenuModel menuForProjects();
  void menuClicked(const MenuRow& row);
  void openProject(const std::string& folder, OpenSource source = OpenSource::click);
  std::map<std::string, bool, TextLess> minimizedStates(const std::vector<WindowEntry>& windows);
  void mapByTitle(const AXElement& app, const std::vector<WindowEntry>& windows);
  std::optional<AXValue> axValue(const AXElement& element, const std::string& attribute);
  void enableWindowDetection();

  // Desktop notices when an agent needs its user (app/ControllerNotifications.cpp)
  void observeNotifications();
  void notifyAgents(const std::vector<WindowEntry>& windows);
  void noticeChosen(const std::string& key, const std::string& action);
  // The setting, from the menu's row or a notice's button; off withdraws every shown notice.
  void setNotificationsEnabled(bool enabled);
  void withdrawNotices();

  // Requests of other programs and the global shortcut (app/ControllerNextWaiting.cpp)
  void listenForRequests();
  // Brings forward the window of the agent that has waited longest for its user; when none
  // waits, says so in a passing notice.
  void jumpToWaitingAgent();
  void openRequested(const std::string& folder);

  // Creation (ControllerCreationPopover.cpp, ControllerCreationExchange.cpp)
  void showCreation();
  void selectCreationParent(const MenuRow& row);
  void browseCreationParent();
  void chooseParent(const std::string& path, bool browse);
  void submitCreation();
  void pollCreation();

 private:
  void showProjectsMenu(Button& button);
  void applyNotices(const NoticePlan& plan);
  void postNotice(const Notice& notice, const ShownNotice& shown);
  void withdrawNotice(std::string key);  // a copy: callers pass keys of the maps it erases from
  void applyLedger(const LedgerOutcome& outcome);
  // The folder of the agent that has waited longest, as the last tick saw the agents.
  std::optional<std::string> longestWaiting();
  // The passing notice that no agent waits, unless the notification service rests.
  void tellNothingWaits();
  // Asks the application to end; the caller returns at once.
  void terminate();
  // Whether this instance still serves the storage directory: its lock is taken again when the
  // lock file was deleted or replaced; false when another instance holds the new file.
  bool keepServing();
  // A token that deferred work holds weakly, so that it does nothing once the controller is gone.
  std::weak_ptr<void> guard() const { return lifetime_; }

  // The start-up values: the storage directory, VS Code's launcher, and the files service.
  std::string storage_;
  std::string cli_;
  Files& manager_;
  Platform platform_;  // the services, held by reference

  // The state, one group per feature; each group's header names the operations that write it.
  LifeState life_;
  TickState tick_;
  StripState strip_;
  CreationState creation_;
  SwitchState switching_;
  WindowBindings bindings_;
  NoticeState notices_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);

  // What the last tick worked out, kept so that the next one skips work on unchanged inputs:
  // each the last answer of a pure function, given again only for equal inputs.
  RegistryCache registryCache;  // by registry file: the record its bytes decode to
  LastAnswer<std::vector<Item>, std::vector<Item>> itemOrder;  // the items by folder, sorted
  LastAnswer<LabelMap, std::vector<Item>, std::int64_t> labelsOfItems;  // items, label length
  // The tool tip and the accessibility label, by the items and the name of the drag key.
  LastAnswer<std::pair<std::string, std::string>, std::vector<Item>, std::string>
      descriptionOfItems;
};

}  // namespace zumi
