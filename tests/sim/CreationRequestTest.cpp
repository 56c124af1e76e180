// Tests of how creation requests are checked and answered.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "catalog-sim/CreationAnswer.h"
#include "catalog-sim/CreationRequest.h"

namespace catalogsim {
namespace {

using Kind = RequestCheck::Kind;

// Checks the two stages a creation request passes through. First checkCreationRequest turns the
// file's text into a RequestCheck, then decideCreation combines that check with the ids already
// answered, a configured error and the current time into one step. The first stage's cases each
// start from this valid request and change at most one thing, so it must stay acceptable or they
// would fail for the wrong reason. The second stage's cases build their checks by hand and need no
// JSON.
nlohmann::json request() {
  return {{"protocol", 1},         {"id", "4F9A0E8C-1B2D-4E3F-8A9B-0C1D2E3F4A5B"},
          {"windowID", "win-1"},   {"time", 1.7e12},
          {"parent", "/p/Работа"}, {"name", "Новый"},
          {"browse", false}};
}

struct CheckCase {
  const char* name;
  // Edits the valid request in place before it is serialised.
  std::function<void(nlohmann::json&)> change;
  Kind kind;
  std::string errorFragment;  // expected in the error of a refused request
};

class CheckRequestTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckRequestTest, ClassifiesTheRequest) {
  nlohmann::json json = request();
  GetParam().change(json);
  // The second argument is the window the request must be meant for; it matches the valid
  // request's windowID, and the other_window case breaks that match.
  RequestCheck check = checkCreationRequest(json.dump(), "win-1");
  EXPECT_EQ(check.kind, GetParam().kind);
  // A refusal must carry the id too, because it is answered; a request without a usable id has
  // nothing to compare.
  if (GetParam().kind == Kind::Refused || GetParam().kind == Kind::Accepted) {
    EXPECT_EQ(check.request.id, "4F9A0E8C-1B2D-4E3F-8A9B-0C1D2E3F4A5B");
  }
  // An empty fragment is found in any string, so cases that give none do not check the error text.
  EXPECT_NE(check.error.find(GetParam().errorFragment), std::string::npos) << check.error;
}

// Leaves the request as it is, for the valid case.
void keep(nlohmann::json&) {}

// Values of the wrong type are refused rather than converted: browse as 0 is not false. Names
// equal to "." or ".." or holding a slash are refused, while "..." and "a..b" are ordinary names.
// The case names become part of the test names, so they must be unique and use letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Requests, CheckRequestTest,
    testing::Values(
        CheckCase{"valid", keep, Kind::Accepted, ""},
        CheckCase{"extra_keys_ignored",
                  [](auto& j) {
                    j["extra"] = {1, 2};
                  },
                  Kind::Accepted, ""},
        CheckCase{"three_dots_name", [](auto& j) { j["name"] = "..."; }, Kind::Accepted, ""},
        CheckCase{"name_with_dots_inside", [](auto& j) { j["name"] = "a..b"; }, Kind::Accepted, ""},
        CheckCase{"browse_true", [](auto& j) { j["browse"] = true; }, Kind::Accepted, ""},
        CheckCase{"no_id", [](auto& j) { j.erase("id"); }, Kind::WithoutId, ""},
        CheckCase{"numeric_id", [](auto& j) { j["id"] = 7; }, Kind::WithoutId, ""},
        CheckCase{"protocol_2", [](auto& j) { j["protocol"] = 2; }, Kind::Refused, "2"},
        CheckCase{"protocol_missing", [](auto& j) { j.erase("protocol"); }, Kind::Refused,
                  "«protocol»"},
        CheckCase{"other_window", [](auto& j) { j["windowID"] = "win-2"; }, Kind::Refused,
                  "«win-2»"},
        CheckCase{"time_as_text", [](auto& j) { j["time"] = "now"; }, Kind::Refused, "«time»"},
        CheckCase{"browse_as_number", [](auto& j) { j["browse"] = 0; }, Kind::Refused, "«browse»"},
        CheckCase{"name_null", [](auto& j) { j["name"] = nullptr; }, Kind::Refused, "«name»"},
        CheckCase{"relative_parent", [](auto& j) { j["parent"] = "p/q"; }, Kind::Refused, "«p/q»"},
        CheckCase{"name_dot_dot", [](auto& j) { j["name"] = ".."; }, Kind::Refused, "«..»"},
        CheckCase{"name_dot", [](auto& j) { j["name"] = "."; }, Kind::Refused, "«.»"},
        CheckCase{"name_with_slash", [](auto& j) { j["name"] = "../x"; }, Kind::Refused, "«../x»"},
        CheckCase{"empty_name", [](auto& j) { j["name"] = ""; }, Kind::Refused, "«»"}),
    [](const testing::TestParamInfo<CheckCase>& tested) { return std::string(tested.param.name); });

// Text that is empty or cut off may still be in the middle of being written, so it is not refused.
// Complete JSON that is not an object, such as an array, gets the same result.
TEST(CheckRequestTest, UnfinishedOrForeignFilesAreReadAgainLater) {
  EXPECT_EQ(checkCreationRequest("", "win-1").kind, Kind::NotReady);
  EXPECT_EQ(checkCreationRequest(R"({"protocol":1,"id":"A)", "win-1").kind, Kind::NotReady);
  EXPECT_EQ(checkCreationRequest("[1,2]", "win-1").kind, Kind::NotReady);
}

TEST(CheckRequestTest, AcceptedRequestCarriesItsFields) {
  RequestCheck check = checkCreationRequest(request().dump(), "win-1");
  ASSERT_EQ(check.kind, Kind::Accepted);
  EXPECT_EQ(check.request.windowId, "win-1");
  EXPECT_DOUBLE_EQ(check.request.time, 1.7e12);
  EXPECT_EQ(check.request.parent, "/p/Работа");
  EXPECT_EQ(check.request.name, "Новый");
  EXPECT_FALSE(check.request.browse);
}

// A slash is added only when the parent does not end in one, so the root gives "/n" and not "//n".
TEST(ChildPathTest, JoinsWithOneSlash) {
  EXPECT_EQ(childPath("/p", "n"), "/p/n");
  EXPECT_EQ(childPath("/p/", "n"), "/p/n");
  EXPECT_EQ(childPath("/", "n"), "/n");
}

// The time is the one thing that varies; parent "/p" and name "n" give the folder "/p/n" expected
// of a created step.
RequestCheck accepted(double time) {
  RequestCheck check;
  check.kind = Kind::Accepted;
  check.request.id = "R";
  check.request.time = time;
  check.request.parent = "/p";
  check.request.name = "n";
  return check;
}

RequestCheck refusedCheck() {
  RequestCheck check;
  check.kind = Kind::Refused;
  check.request.id = "R";
  check.error = "bad";
  return check;
}

struct StepCase {
  const char* name;
  RequestCheck check;
  // Ids that already have an answer; the helpers use the id "R", so {"R"} marks their request as
  // answered.
  std::set<std::string> answered;
  std::optional<std::string> configuredError;
  CreationStep::Kind kind;
  // Error and folder are compared in every case, so an empty string here means the step must leave
  // that field empty.
  std::string error;
  std::string folder;
};

class DecideCreationTest : public testing::TestWithParam<StepCase> {};

TEST_P(DecideCreationTest, ChoosesTheStep) {
  const StepCase& c = GetParam();
  // Ages are counted from this moment: time 65000 is 35000 old and still creates the folder, while
  // 64999 is 35001 old and is ignored, so the limit itself is included.
  const double now = 100000;
  CreationStep step = decideCreation(c.check, c.answered, c.configuredError, now);
  EXPECT_EQ(step.kind, c.kind);
  EXPECT_EQ(step.error, c.error);
  EXPECT_EQ(step.folder, c.folder);
}

// An id already answered is ignored for accepted and refused requests alike, so nothing is
// answered twice. For a fresh accepted request a configured error takes the place of creating the
// folder. A default-constructed check means waiting.
INSTANTIATE_TEST_SUITE_P(
    Steps, DecideCreationTest,
    testing::Values(
        StepCase{"fresh_request_creates",
                 accepted(99000),
                 {},
                 {},
                 CreationStep::Kind::CreateFolder,
                 "",
                 "/p/n"},
        StepCase{"configured_error_wins",
                 accepted(99000),
                 {},
                 "Диск занят",
                 CreationStep::Kind::AnswerError,
                 "Диск занят",
                 ""},
        StepCase{
            "answered_id_ignored", accepted(99000), {"R"}, {}, CreationStep::Kind::Ignore, "", ""},
        StepCase{"refused_is_answered",
                 refusedCheck(),
                 {},
                 {},
                 CreationStep::Kind::AnswerError,
                 "bad",
                 ""},
        StepCase{
            "refused_answered_once", refusedCheck(), {"R"}, {}, CreationStep::Kind::Ignore, "", ""},
        StepCase{"at_the_lifetime_still_created",
                 accepted(100000 - 35000),
                 {},
                 {},
                 CreationStep::Kind::CreateFolder,
                 "",
                 "/p/n"},
        StepCase{"past_the_lifetime_ignored",
                 accepted(100000 - 35001),
                 {},
                 {},
                 CreationStep::Kind::Ignore,
                 "",
                 ""},
        StepCase{"not_ready_waits", RequestCheck{}, {}, {}, CreationStep::Kind::Wait, "", ""},
        StepCase{"without_id_ignored",
                 RequestCheck{Kind::WithoutId, {}, {}},
                 {},
                 {},
                 CreationStep::Kind::Ignore,
                 "",
                 ""}),
    [](const testing::TestParamInfo<StepCase>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace catalogsim
