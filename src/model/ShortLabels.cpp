// Short labels: the shared-start pass with "…", then the parent-and-position pass with "·".
#include "model/ShortLabels.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text/Canonical.h"
#include "text/CaseMapping.h"
#include "text/Graphemes.h"

namespace zumi {

namespace {

constexpr std::string_view kEllipsis = "…";
constexpr std::string_view kMiddleDot = "·";
constexpr std::size_t kEndingLength = 3;
constexpr std::size_t kParentLength = 2;

// Texts are grouped by their composed form, so that canonically equivalent spellings of one
// name ("é" as one code point or as "e" and a combining accent) fall into one group.
std::vector<std::string> groupKeys(const std::vector<std::string>& texts) {
  std::vector<std::string> keys;
  keys.reserve(texts.size());
  for (const std::string& text : texts) keys.push_back(composed(text));
  return keys;
}

std::unordered_map<std::string, int> counts(const std::vector<std::string>& keys) {
  std::unordered_map<std::string, int> result;
  for (const std::string& key : keys) ++result[key];
  return result;
}

}  // namespace

std::string parentDirectoryName(std::string_view folder) {
  // The path's components, empty ones (from "//" or a trailing "/") left out.
  std::vector<std::string_view> components;
  std::size_t at = 0;
  while (at < folder.size()) {
    const std::size_t slash = std::min(folder.find('/', at), folder.size());
    if (slash > at) components.push_back(folder.substr(at, slash - at));
    at = slash + 1;
  }
  if (components.size() < 2) return "/";
  return std::string(components[components.size() - 2]);
}

LabelMap shortLabels(const std::vector<Item>& items, std::int64_t labelLength) {
  const auto length = static_cast<std::size_t>(labelLength < 0 ? 0 : labelLength);

  std::vector<std::string> starts;
  starts.reserve(items.size());
  for (const Item& item : items) starts.push_back(upperCased(firstCharacters(item.name, length)));
  const std::vector<std::string> startKeys = groupKeys(starts);
  const auto startCounts = counts(startKeys);

  std::vector<std::string> labels;
  labels.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string label = starts[i];
    if (startCounts.at(startKeys[i]) >= 2) {
      label += kEllipsis;
      label += upperCased(lastCharacters(items[i].name, kEndingLength));
    }
    labels.push_back(std::move(label));
  }

  // Grouped by the first-pass labels, before any of them is extended.
  const std::vector<std::string> labelKeys = groupKeys(labels);
  const auto labelCounts = counts(labelKeys);
  std::unordered_map<std::string, int> positions;
  std::vector<std::string> finalLabels = labels;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (labelCounts.at(labelKeys[i]) < 2) continue;
    const int position = ++positions[labelKeys[i]];
    finalLabels[i] += kMiddleDot;
    finalLabels[i] +=
        upperCased(firstCharacters(parentDirectoryName(items[i].folder), kParentLength));
    finalLabels[i] += std::to_string(position);
  }

  LabelMap result;
  for (std::size_t i = 0; i < items.size(); ++i) {
    result.insert_or_assign(items[i].folder, std::move(finalLabels[i]));
  }
  return result;
}

}  // namespace zumi
