// The controller's window detection: binding registry windows to VS Code's windows through the
// accessibility layer and reading which of them are minimised.
#include <algorithm>
#include <variant>

#include "app/MenuController.h"
#include "interaction/DetectionDiagnostics.h"
#include "interaction/EditorLookup.h"
#include "interaction/FocusConfirmation.h"
#include "interaction/FocusedRecords.h"
#include "interaction/TitleMatch.h"

namespace zumi {

namespace {

// Keeps bindings_.nativeWindows, a map from registry window id to accessibility element, and reads
// through it which windows are minimised. minimizedStates() drops bindings that no longer apply,
// binds the focused window once its focus is confirmed, lets mapByTitle() bind what is left by
// project name, and then reads AXMinimized from each bound element. openProject() uses the same
// map to find the window to raise. Failed reads are noted in bindings_.windowDetection, which
// starts empty on each pass, goes through detectionRecord() before every return and ends up in the
// heartbeat.
constexpr double kEditorMessagingTimeoutSec = 0.2;

// A missing value or one of another type does not count as false, so a window whose state could
// not be read is not taken for an open one.
bool isFalse(const std::optional<AXValue>& value) {
  return value && std::holds_alternative<bool>(*value) && !std::get<bool>(*value);
}

}  // namespace

std::map<std::string, bool, TextLess> MenuController::minimizedStates(
    const std::vector<WindowEntry>& windows) {
  Accessibility& accessibility = platform_.accessibility;
  const bool trusted = accessibility.isTrusted();
  // Reads note their failures and title bindings here; the record is built from it at the end.
  bindings_.windowDetection = Json::object();

  // Bindings of windows that left the registry go first, so that their elements count as free
  // again when mapByTitle() looks for candidates.
  std::erase_if(bindings_.nativeWindows, [&windows](const auto& binding) {
    return std::ranges::none_of(windows, [&binding](const WindowEntry& window) {
      return textEqual(window.id, binding.first);
    });
  });
  // The bindings are cleared as well, since openProject() treats an entry in the map as a bound
  // window. The empty result means that no state was read, not that no window is minimised.
  if (!trusted) {
    bindings_.nativeWindows.clear();
    bindings_.focusCandidate.reset();
    bindings_.windowDetection =
        detectionRecord(trusted, std::nullopt, std::move(bindings_.windowDetection));
    return {};
  }

  const std::string bundle = editorBundle(manager_, platform_.bundles, cli_);
  const std::shared_ptr<RunningApplication> editor =
      findRunningEditor(platform_.workspace.runningApplications(), bundle, manager_);
  if (!editor) {
    bindings_.nativeWindows.clear();
    bindings_.windowDetection =
        detectionRecord(trusted, std::nullopt, std::move(bindings_.windowDetection));
    return {};
  }
  const AXElement app = accessibility.applicationElement(editor->pid());
  accessibility.setMessagingTimeout(app, kEditorMessagingTimeoutSec);

  DetectionSeen seen{.editorActive = editor->isActive()};
  const std::vector<WindowEntry> focused = focusedRecords(windows);
  for (const WindowEntry& window : focused) seen.focusedIds.push_back(window.id);

  // The old candidate is taken out and cleared before the checks, so a pass in which the focus
  // does not qualify leaves nothing for the next pass to confirm against.
  const std::optional<FocusCandidate> previous = std::move(bindings_.focusCandidate);
  bindings_.focusCandidate.reset();
  // With two focused records there would be no telling which of them the editor's focused window
  // belongs to, so exactly one is required.
  if (seen.editorActive && focused.size() == 1) {
    const WindowEntry& record = focused.front();
    const std::optional<AXValue> focusedWindow = axValue(app, "AXFocusedWindow");
    if (focusedWindow && std::holds_alternative<AXElement>(*focusedWindow)) {
      const AXElement element = std::get<AXElement>(*focusedWindow);
      if (isFalse(axValue(element, "AXMinimized"))) {
        bindings_.focusCandidate = FocusCandidate{record.id, element, record.time};
        const bool sameWindow = previous && accessibility.equal(previous->window, element);
        if (confirmsFocus(previous, record, sameWindow)) {
          // An element may stand for one id only. Any other id bound to this element is released
          // before the record takes it, and mapByTitle() may then bind that id to another window.
          std::erase_if(bindings_.nativeWindows, [&](const auto& binding) {
            return !textEqual(binding.first, record.id) &&
                   accessibility.equal(binding.second, element);
          });
          bindings_.nativeWindows[record.id] = element;
        }
      }
    }
  }

  // Runs after the focus binding because it considers only ids and elements that are still
  // unbound.
  mapByTitle(app, windows);

  for (const auto& [id, element] : bindings_.nativeWindows) {
    seen.mappedIds.push_back(id);
    // When this read fails, the id is still listed in mappedIds but gets no entry in minimized, so
    // callers see no state for it instead of a false one.
    const AXCopyResult read = accessibility.copyAttribute(element, "AXMinimized");
    if (read.code != kAXSuccess) {
      bindings_.windowDetection["lastAXError"] = axErrorRecord("AXMinimized", read.code);
    } else if (const bool* minimized = std::get_if<bool>(&read.value)) {
      seen.minimized[id] = *minimized;
    }
  }
  bindings_.windowDetection = detectionRecord(trusted, seen, std::move(bindings_.windowDetection));
  return std::move(seen.minimized);
}

// Binds by title only where the match is unique on both sides: the project name must have a count
// of 1, and exactly one free element may match it. A name counted twice is skipped even if a
// single title fits, and so is a record with two matching elements.
void MenuController::mapByTitle(const AXElement& app, const std::vector<WindowEntry>& windows) {
  std::vector<const WindowEntry*> unbound;
  for (const WindowEntry& window : windows) {
    if (!bindings_.nativeWindows.contains(window.id)) unbound.push_back(&window);
  }
  if (unbound.empty()) return;

  const std::optional<AXValue> listed = axValue(app, "AXWindows");
  if (!listed || !std::holds_alternative<std::vector<AXElement>>(*listed)) return;
  Accessibility& accessibility = platform_.accessibility;
  std::vector<AXElement> freeWindows;
  for (const AXElement& element : std::get<std::vector<AXElement>>(*listed)) {
    const bool taken = std::ranges::any_of(bindings_.nativeWindows, [&](const auto& binding) {
      return accessibility.equal(binding.second, element);
    });
    if (!taken) freeWindows.push_back(element);
  }

  // Counted over all windows, not just the unbound ones, so that a bound window with the same
  // project name still makes the name ambiguous.
  const auto counts = projectNameCounts(windows);
  Json boundByTitle = Json::array();
  for (const WindowEntry* record : unbound) {
    const std::optional<std::string> name = singleProjectName(*record);
    if (!name || counts.at(*name) != 1) continue;
    std::vector<AXElement> matches;
    for (const AXElement& element : freeWindows) {
      const AXCopyResult read = accessibility.copyAttribute(element, "AXTitle");
      if (read.code != kAXSuccess) {
        bindings_.windowDetection["lastAXError"] = axErrorRecord("AXTitle", read.code);
        continue;
      }
      const std::string* title = std::get_if<std::string>(&read.value);
      if (title != nullptr && titleMatches(*title, *name)) matches.push_back(element);
    }
    if (matches.size() != 1) continue;
    bindings_.nativeWindows[record->id] = matches.front();
    boundByTitle.push_back(record->id);
  }
  if (!boundByTitle.empty()) bindings_.windowDetection["titleMappedIDs"] = std::move(boundByTitle);
}

// Gives nullopt for a failed read and notes its code under lastAXError, a single slot in which a
// later failure replaces an earlier one.
std::optional<AXValue> MenuController::axValue(const AXElement& element,
                                               const std::string& attribute) {
  AXCopyResult read = platform_.accessibility.copyAttribute(element, attribute);
  if (read.code != kAXSuccess) {
    bindings_.windowDetection["lastAXError"] = axErrorRecord(attribute, read.code);
    return std::nullopt;
  }
  return std::move(read.value);
}

void MenuController::enableWindowDetection() {
  platform_.accessibility.promptForTrust();
}

}  // namespace zumi
