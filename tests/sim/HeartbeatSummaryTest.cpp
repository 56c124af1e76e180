// Tests of the heartbeat summary printed for demos.
#include "catalog-sim/HeartbeatSummary.h"

#include <gtest/gtest.h>

namespace catalogsim {
namespace {

// Checks the one-line summary made from a heartbeat's JSON text and the current time in
// milliseconds: written at 1000 and read at 3500, it is 2.5 s old.
TEST(HeartbeatSummaryTest, NamesTheStateAndAge) {
  const std::string heartbeat =
      R"({"protocol":1,"pid":4321,"time":1000,"standalone":false,"connectedWindows":2,)"
      R"("projects":3,"buttonTitle":"＋ ORIO ВЕГА","launching":true})";
  EXPECT_EQ(heartbeatSummary(heartbeat, 3500),
            "heartbeat: pid 4321, 2.5 s old, standalone false, windows 2, projects 3, "
            "title \"＋ ORIO ВЕГА\", launching true");
}

// Each missing value is replaced on its own, so a partial heartbeat still shows its pid.
TEST(HeartbeatSummaryTest, MissingKeysShowAsQuestionMarks) {
  EXPECT_EQ(heartbeatSummary(std::string(R"({"pid":7})"), 0),
            "heartbeat: pid 7, ? s old, standalone ?, windows ?, projects ?, title ?, launching ?");
}

// No file at all differs from one that cannot be used, whether cut off or not an object.
TEST(HeartbeatSummaryTest, AbsentAndBrokenFiles) {
  EXPECT_EQ(heartbeatSummary(std::nullopt, 0), "heartbeat: none");
  EXPECT_EQ(heartbeatSummary(std::string("{\"pid\":"), 0), "heartbeat: unreadable");
  EXPECT_EQ(heartbeatSummary(std::string("[1]"), 0), "heartbeat: unreadable");
}

}  // namespace
}  // namespace catalogsim
