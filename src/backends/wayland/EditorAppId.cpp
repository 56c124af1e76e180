// Matching app ids to the editor's application name.
#include "backends/wayland/EditorAppId.h"

#include <nlohmann/json.hpp>

namespace zumi {

namespace {

// Folds only A to Z, by hand, so the result does not depend on the locale; bytes outside ASCII
// must match exactly.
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
  // The text must be longer than the suffix, so a bare ".desktop" stays whole instead of becoming
  // empty.
  if (text.size() > suffix.size() &&
      equalIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix)) {
    text.remove_suffix(suffix.size());
  }
  return text;
}

}  // namespace

std::optional<std::string> applicationNameOfProduct(std::string_view productJson) {
  // With exceptions turned off, malformed text yields a discarded value, which is not an object
  // and so ends in nullopt below.
  const nlohmann::json product = nlohmann::json::parse(productJson, nullptr, false);
  if (!product.is_object()) return std::nullopt;
  const auto found = product.find("applicationName");
  if (found == product.end() || !found->is_string()) return std::nullopt;
  std::string name = found->get<std::string>();
  if (name.empty()) return std::nullopt;
  return name;
}

bool isApplicationAppId(std::string_view appId, std::string_view applicationName) {
  if (applicationName.empty()) return false;
  // The inner call takes off ".desktop" first, so "code-url-handler.desktop" becomes
  // "code-url-handler" and then "code". In the opposite order the handler suffix would not be at
  // the end and would stay.
  const std::string_view bare = withoutSuffix(withoutSuffix(appId, ".desktop"), "-url-handler");
  return equalIgnoringAsciiCase(bare, applicationName);
}

}  // namespace zumi
