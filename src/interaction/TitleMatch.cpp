// Binding a window record to a VS Code window by the window's title.
#include "interaction/TitleMatch.h"

namespace zumi {

bool titleMatches(std::string_view title, std::string_view name) {
  if (textEqual(title, name)) return true;
  // A suffix beginning with a space starts on a character boundary of the composed title, and
  // the space composes with nothing before it, so the composed title ends with the composed
  // suffix exactly when the two are canonically equivalent at the end.
  const std::string composedTitle = composed(title);
  for (std::string_view separator : {" — ", " - "}) {
    std::string suffix(separator);
    suffix += name;
    if (composedTitle.ends_with(composed(suffix))) return true;
  }
  return false;
}

std::optional<std::string> singleProjectName(const WindowEntry& window) {
  if (!window.desktop || window.desktop->projects.size() != 1) return std::nullopt;
  return window.desktop->projects.front().name;
}

std::map<std::string, int, TextLess> projectNameCounts(const std::vector<WindowEntry>& windows) {
  std::map<std::string, int, TextLess> counts;
  for (const WindowEntry& window : windows) {
    if (std::optional<std::string> name = singleProjectName(window)) ++counts[*name];
  }
  return counts;
}

}  // namespace zumi
