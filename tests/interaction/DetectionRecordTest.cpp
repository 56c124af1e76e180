// The "windowDetection" record built from what one detection saw.
#include "interaction/DetectionDiagnostics.h"

#include <gtest/gtest.h>

namespace zumi {
namespace {

using Json = nlohmann::json;

// Whole JSON objects are compared, so a key too many fails a row just as a missing key does.
TEST(DetectionRecord, KeysFollowHowFarDetectionGot) {
  const DetectionSeen seen{.editorActive = true,
                           .focusedIds = {"w1"},
                           .mappedIds = {"w1", "w2"},
                           .minimized = {{"w1", false}, {"w2", true}}};
  // One error value serves as both a note and an expected entry, since the notes must come through
  // unchanged.
  const Json error = axErrorRecord("AXTitle", -25212);
  struct Case {
    const char* name;
    bool trusted;
    std::optional<DetectionSeen> seen;
    Json notes;
    Json expected;
  };
  // Without a DetectionSeen the result holds the trust flag alone, and null notes add nothing to
  // it. A default DetectionSeen is a different case: its four keys must appear with empty values,
  // spelled Json::array() because an empty brace list would not make an array.
  const Case cases[] = {
      {"untrusted", false, std::nullopt, Json::object(), {{"accessibilityTrusted", false}}},
      {"no VS Code", true, std::nullopt, Json::object(), {{"accessibilityTrusted", true}}},
      {"notes without a record yet", true, std::nullopt, nullptr, {{"accessibilityTrusted", true}}},
      {"seen, notes kept",
       true,
       seen,
       {{"lastAXError", error}, {"titleMappedIDs", {"w2"}}},
       {{"accessibilityTrusted", true},
        {"editorActive", true},
        {"focusedRegistryIDs", {"w1"}},
        {"mappedWindowIDs", {"w1", "w2"}},
        {"minimizedByWindowID", {{"w1", false}, {"w2", true}}},
        {"lastAXError", error},
        {"titleMappedIDs", {"w2"}}}},
      {"nothing bound",
       true,
       DetectionSeen{},
       Json::object(),
       {{"accessibilityTrusted", true},
        {"editorActive", false},
        {"focusedRegistryIDs", Json::array()},
        {"mappedWindowIDs", Json::array()},
        {"minimizedByWindowID", Json::object()}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detectionRecord(c.trusted, c.seen, c.notes), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace zumi
