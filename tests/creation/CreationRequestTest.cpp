// Tests of the request: its file's name and content, the result's path and matching, the timeout.
#include "creation/CreationRequest.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "creation/CaseLabel.h"

namespace zumi {
namespace {

using Json = nlohmann::json;

// Checks the text of a request, the names of its file and of the answer's file, which answers are
// accepted, and when waiting ends. The names build on each other: requestFileName() turns a window
// id into a name or refuses it, and resultPath() adds a suffix to that name. matchingResult() then
// accepts the answer's bytes only if they carry the id of the request. Refused ids and answer
// texts are kept in two tables.
TEST(CreationRequest, TheSevenKeysExactly) {
  const std::optional<std::string> text =
      encodeRequest("0F3C1B2A-1111-4222-8333-944455556666", "W-1", 1700000000123.5,
                    "/home/u/Проекты", "Новый проект", true);
  ASSERT_TRUE(text);
  const Json expected = {{"protocol", 1},
                         {"id", "0F3C1B2A-1111-4222-8333-944455556666"},
                         {"windowID", "W-1"},
                         {"time", 1700000000123.5},
                         {"parent", "/home/u/Проекты"},
                         {"name", "Новый проект"},
                         {"browse", true}};
  const Json written = Json::parse(*text);
  EXPECT_EQ(written, expected);
  // The comparison above treats 1 and 1.0 as equal, so the number types need checks of their own.
  EXPECT_TRUE(written["protocol"].is_number_integer());
  EXPECT_TRUE(written["time"].is_number_float());
  // Compact: no whitespace outside the texts.
  EXPECT_EQ(*text, expected.dump());
}

TEST(CreationRequest, AParentThatIsNotUtf8CannotBeEncoded) {
  // The bytes FF and FE never occur in UTF-8; the expected outcome is an empty optional, not an
  // exception or a repaired text.
  EXPECT_EQ(encodeRequest("id", "W", 1, "/home/\xFF\xFE", "name", false), std::nullopt);
}

TEST(CreationRequest, FileNameAndResultPath) {
  EXPECT_EQ(requestFileName("W-1"), ".menubar-create-W-1.json");
  EXPECT_EQ(requestFileName("окно"), ".menubar-create-окно.json");
  // "." and ".." are no path components inside a longer name.
  EXPECT_EQ(requestFileName("."), ".menubar-create-..json");
  EXPECT_EQ(requestFileName(".."), ".menubar-create-...json");
  EXPECT_EQ(resultPath("/s/.menubar-create-W-1.json"), "/s/.menubar-create-W-1.json.result");
}

struct HostileId {
  const char* label;
  // A std::string rather than a C string, so that an id can hold a NUL byte: the table passes the
  // length 4, without which the text would end after "a".
  std::string id;
};

class HostileWindowId : public ::testing::TestWithParam<HostileId> {};

TEST_P(HostileWindowId, IsRefused) {
  EXPECT_EQ(requestFileName(GetParam().id), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileWindowId,
                         ::testing::Values(HostileId{"ParentDirectory", "/../../../home/u/.bashrc"},
                                           HostileId{"InnerSlash", "a/b"},
                                           HostileId{"TrailingSlash", "a/"},
                                           HostileId{"NulByte", std::string("a\0/x", 4)},
                                           HostileId{"ResultNameTooLong", std::string(255, 'x')}),
                         caseLabel<HostileId>);

TEST(CreationRequest, TheLongestAcceptedIdLeavesRoomForTheResultName) {
  // ".menubar-create-" (16) + id + ".json" (5) + ".result" (7) = 255 bytes.
  const std::string id(255 - 28, 'x');
  const std::optional<std::string> name = requestFileName(id);
  ASSERT_TRUE(name);
  EXPECT_EQ(resultPath(*name).size(), 255u);
  // With 228 bytes the request's name would still fit at 249, but the result's name would reach
  // 256, so the id is refused for the longer of the two.
  EXPECT_EQ(requestFileName(id + "x"), std::nullopt);
}

struct ResultCase {
  const char* label;
  std::string bytes;
  bool matches;
  // Compared only when the answer matches; empty means success, whether the key is absent or null.
  std::optional<std::string> error;
};

class ResultMatching : public ::testing::TestWithParam<ResultCase> {};

TEST_P(ResultMatching, OnlyTheAnswerToThisRequestCounts) {
  const ResultCase& c = GetParam();
  const std::optional<CreationResult> result = matchingResult(c.bytes, "REQ");
  EXPECT_EQ(result.has_value(), c.matches);
  if (result) {
    EXPECT_EQ(result->error, c.error);
  }
}

// An answer with the right id is still rejected when its error is neither a text nor null. Text
// cut off in the middle gives no result rather than a failure, and unknown keys do no harm.
INSTANTIATE_TEST_SUITE_P(
    Table, ResultMatching,
    ::testing::Values(
        ResultCase{"Success", R"({"id":"REQ","folder":"/p/new"})", true, std::nullopt},
        ResultCase{"NullError", R"({"id":"REQ","error":null})", true, std::nullopt},
        ResultCase{"Error", R"({"id":"REQ","error":"Папка уже есть"})", true, "Папка уже есть"},
        ResultCase{"ExtraKeys", R"({"id":"REQ","extra":[1,2]})", true, std::nullopt},
        ResultCase{"OtherId", R"({"id":"OTHER"})", false, std::nullopt},
        ResultCase{"NoId", R"({"error":"x"})", false, std::nullopt},
        ResultCase{"NumericError", R"({"id":"REQ","error":5})", false, std::nullopt},
        ResultCase{"PartialWrite", R"({"id":"RE)", false, std::nullopt},
        ResultCase{"NotAnObject", R"(["REQ"])", false, std::nullopt},
        ResultCase{"Empty", "", false, std::nullopt}),
    caseLabel<ResultCase>);

TEST(CreationRequest, TimeoutIsStrictlyLongerThan35Seconds) {
  EXPECT_FALSE(creationTimedOut(1000, 1000));
  // Times are in milliseconds: 36000 - 1000 is exactly 35000 and still in time, and half a
  // millisecond more is too late.
  EXPECT_FALSE(creationTimedOut(1000, 36000));
  EXPECT_TRUE(creationTimedOut(1000, 36000.5));
}

}  // namespace
}  // namespace zumi
