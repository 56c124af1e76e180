// The scripted accessibility layer of the tests.
#include "FakeAccessibility.h"

namespace zumi::fake {

// Answers attribute reads from a table keyed by canonical element and attribute name. set and fail
// write the same entry, so the later of the two decides what copyAttribute returns. Aliases are
// resolved at each call, so elements made equal share their entries.
FakeAccessibility::Key FakeAccessibility::canonical(const AXElement& element) const {
  Key current = key(element);
  for (auto found = aliases_.find(current); found != aliases_.end();
       found = aliases_.find(current)) {
    current = found->second;
  }
  return current;
}

AXCopyResult FakeAccessibility::copyAttribute(const AXElement& element,
                                              const std::string& attribute) {
  // Logged before the trust check, so refused reads also count in readsOf.
  reads.emplace_back(element, attribute);
  if (!trusted) return {kAXErrorAPIDisabled, {}};
  auto found = attributes_.find({canonical(element), attribute});
  if (found == attributes_.end()) return {kAXErrorNoValue, {}};
  return found->second;
}

int FakeAccessibility::setMinimizedFalse(const AXElement& window) {
  unminimized.push_back(window);
  // After a scripted failure AXMinimized keeps its value, though the request is still recorded.
  if (unminimizeResult == kAXSuccess) setMinimized(window, false);
  return unminimizeResult;
}

void FakeAccessibility::set(const AXElement& element, const std::string& attribute, AXValue value) {
  attributes_[{canonical(element), attribute}] = AXCopyResult{kAXSuccess, std::move(value)};
}

void FakeAccessibility::fail(const AXElement& element, const std::string& attribute, int code) {
  attributes_[{canonical(element), attribute}] = AXCopyResult{code, {}};
}

int FakeAccessibility::readsOf(const AXElement& element, const std::string& attribute) const {
  int count = 0;
  for (const auto& [read, name] : reads) {
    // Aliases are resolved while counting, so reads logged before alias() was called match too.
    if (name == attribute && canonical(read) == canonical(element)) ++count;
  }
  return count;
}

}  // namespace zumi::fake
