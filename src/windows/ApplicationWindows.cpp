// Telling an application's windows.
#include "windows/ApplicationWindows.h"

namespace zumi {

namespace {

// Narrows a list of desktop windows to those of one application. A window that reports a process
// id is judged by that id alone; for the others the app id loses its known suffixes and is
// compared with the application name, ignoring ASCII case.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view withoutSuffix(std::string_view text, std::string_view suffix) {
  // The strict comparison leaves a text that is nothing but the suffix whole, so ".desktop" is not
  // cut to an empty string.
  if (text.size() > suffix.size() &&
      equalIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix)) {
    text.remove_suffix(suffix.size());
  }
  return text;
}

}  // namespace

bool isApplicationAppId(std::string_view appId, std::string_view applicationName) {
  if (applicationName.empty()) return false;
  // The inner call runs first: "code-url-handler.desktop" loses ".desktop", then "-url-handler",
  // and leaves "code".
  const std::string_view bare = withoutSuffix(withoutSuffix(appId, ".desktop"), "-url-handler");
  return equalIgnoringAsciiCase(bare, applicationName);
}

std::vector<LayerWindow> windowsOfApplication(const std::vector<LayerWindow>& windows, int pid,
                                              const std::optional<std::string>& applicationName) {
  std::vector<LayerWindow> mine;
  if (pid < 1) return mine;
  for (const LayerWindow& window : windows) {
    const bool belongs =
        window.pid ? *window.pid == pid
                   : applicationName && isApplicationAppId(window.appId, *applicationName);
    if (belongs) mine.push_back(window);
  }
  return mine;
}

}  // namespace zumi
