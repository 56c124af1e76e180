// Decoding the protocol records: the seven decoding rules as tables of named cases.
#include "protocol/Decode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace zumi {
namespace {

using Json = nlohmann::json;

// A window record with every key present, nested records included.
Json fullRecord() {
  // Parsing builds a new value on each call, so a caller may change its record freely without
  // affecting another test. Json::parse throws on a syntax slip in this text, which then shows as
  // an exception in the calling test rather than as a decoding result.
  return Json::parse(R"({
    "id": "w1", "pid": 4242, "time": 1700000000000.25, "target": "file:///home/u/a",
    "agent": {"status": "running", "folder": "/home/u/a"},
    "desktop": {
      "protocol": 1, "menuBar": true, "labelLength": 6, "focused": false,
      "agentTime": 1700000000000,
      "projects": [{"folder": "/home/u/a", "name": "A"}, {"folder": "/home/u/b", "name": "B"}],
      "creation": {"protocol": 1, "groups": [
        {"folder": "/g1", "name": "G1", "children": [
          {"folder": "/g1/x", "name": "X", "children": []}]},
        {"folder": "/g2", "name": "G2", "children": []}]}
    }
  })");
}

// The record goes out through dump() and back in through the decoder, and the whole struct is
// compared at the end. A field that is dropped, swapped or left at its default therefore fails the
// test without a check of its own.
TEST(DecodeWindowEntry, FullRecordGivesEveryField) {
  auto entry = decodeWindowEntry(fullRecord().dump());
  ASSERT_TRUE(entry);
  WindowEntry expected;
  expected.id = "w1";
  expected.pid = 4242;
  // The fraction .25 is exact in binary, so the number survives being written and parsed again,
  // and plain equality holds. A fraction such as .1 would be rounded before the comparison.
  expected.time = 1700000000000.25;
  expected.target = "file:///home/u/a";
  expected.agent = Agent{"running", "/home/u/a"};
  Desktop desktop;
  desktop.protocol = 1;
  desktop.menuBar = true;
  desktop.labelLength = 6;
  desktop.focused = false;
  desktop.agentTime = 1700000000000;
  desktop.projects = {{"/home/u/a", "A"}, {"/home/u/b", "B"}};
  // The braces mirror the JSON nesting: G1 holds X, whose child list is empty, and G2 is a sibling
  // of G1, not of X.
  desktop.creation = Creation{
      1,
      {CatalogGroup{"/g1", "G1", {CatalogGroup{"/g1/x", "X", {}}}}, CatalogGroup{"/g2", "G2", {}}}};
  expected.desktop = desktop;
  // The ASSERT_TRUE above has to come first, because dereferencing an empty optional is undefined
  // behaviour.
  EXPECT_EQ(*entry, expected);
}

// The four keys given here are the required ones. Taking away id, pid, time or target makes
// decoding fail, as the cases under rule 3 show.
TEST(DecodeWindowEntry, MinimalRecordHasNoAgentAndNoDesktop) {
  auto entry = decodeWindowEntry(R"({"id": "w", "pid": 1, "time": 5, "target": "t"})");
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->agent);
  EXPECT_FALSE(entry->desktop);
}

// A change to the full record, and whether the record still decodes.
struct MutationCase {
  // Becomes the last part of the test's name, so it must be unique in its table and hold only
  // letters, digits and underscores, or GoogleTest refuses to register the tests.
  const char* name;
  // Edits the record in place, before it is turned into text.
  std::function<void(Json&)> change;
  bool decodes;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of MutationCase. Without it, a parameter would be printed as a dump of its raw bytes.
void PrintTo(const MutationCase& c, std::ostream* out) {
  *out << c.name;
}

class WindowEntryMutation : public ::testing::TestWithParam<MutationCase> {};

TEST_P(WindowEntryMutation, DecodesOrFails) {
  // Starts from an unchanged record for each case, so the cases do not depend on their order or on
  // one another.
  Json record = fullRecord();
  GetParam().change(record);
  // Compares only success or failure; the decoded values are checked by the separate tests. The
  // changed JSON is printed on a mismatch, since the case name alone does not show the input.
  EXPECT_EQ(decodeWindowEntry(record.dump()).has_value(), GetParam().decodes) << record.dump();
}

// Returns a reference into the record, so that an assignment or erase through it changes the
// record itself. The non-const operator[] inserts a null when the key is missing, so this is meant
// for records that still have their desktop object.
Json& desktop(Json& j) {
  return j["desktop"];
}
// Like desktop(), this gives a reference into the record and relies on both keys being there. A
// case that removes or replaces creation itself therefore goes through desktop().
Json& creation(Json& j) {
  return j["desktop"]["creation"];
}

// Each case makes at most one change to a valid record, so a failure to decode can be put down to
// that change. The numeric cases sit on both sides of a limit: 2147483647 is accepted as pid and
// 2147483648 is not. The floating-point 2^63 needs its own case because INT64_MAX rounds up to
// exactly that value as a double, so a careless range check would let it through.
const MutationCase kMutations[] = {
    {"unchanged", [](Json&) {}, true},
    // Rule 2: unknown keys anywhere are ignored.
    {"extra_top_level_key",
     [](Json& j) {
       // The initializer list becomes an object, because its one element is a pair that starts
       // with a string: {"deep": [1, 2, null]}. The null inside does no harm, since nothing below
       // an unknown key is decoded as a field.
       j["extra"] = {{"deep", {1, 2, nullptr}}};
     },
     true},
    {"extra_agent_key", [](Json& j) { j["agent"]["x"] = 1; }, true},
    {"extra_desktop_key", [](Json& j) { desktop(j)["x"] = "y"; }, true},
    {"extra_project_key", [](Json& j) { desktop(j)["projects"][0]["x"] = false; }, true},
    {"extra_group_key", [](Json& j) { creation(j)["groups"][0]["x"] = Json::array(); }, true},
    {"key_with_other_case_is_unknown", [](Json& j) { j["ID"] = 5; }, true},
    // Rule 3: required keys missing or null.
    {"id_missing", [](Json& j) { j.erase("id"); }, false},
    {"id_null", [](Json& j) { j["id"] = nullptr; }, false},
    {"pid_missing", [](Json& j) { j.erase("pid"); }, false},
    {"pid_null", [](Json& j) { j["pid"] = nullptr; }, false},
    {"time_missing", [](Json& j) { j.erase("time"); }, false},
    {"target_missing", [](Json& j) { j.erase("target"); }, false},
    {"target_null", [](Json& j) { j["target"] = nullptr; }, false},
    // Rule 4: optional keys missing or null are absent.
    {"agent_missing", [](Json& j) { j.erase("agent"); }, true},
    {"agent_null", [](Json& j) { j["agent"] = nullptr; }, true},
    {"desktop_missing", [](Json& j) { j.erase("desktop"); }, true},
    {"desktop_null", [](Json& j) { j["desktop"] = nullptr; }, true},
    {"agent_folder_missing", [](Json& j) { j["agent"].erase("folder"); }, true},
    {"agent_folder_null", [](Json& j) { j["agent"]["folder"] = nullptr; }, true},
    {"creation_missing", [](Json& j) { desktop(j).erase("creation"); }, true},
    {"creation_null", [](Json& j) { desktop(j)["creation"] = nullptr; }, true},
    // Rule 5: wrong JSON types, required or optional.
    {"id_number", [](Json& j) { j["id"] = 1; }, false},
    {"target_array", [](Json& j) { j["target"] = Json::array({"t"}); }, false},
    {"pid_string", [](Json& j) { j["pid"] = "4242"; }, false},
    {"pid_boolean", [](Json& j) { j["pid"] = true; }, false},
    {"time_string", [](Json& j) { j["time"] = "1700000000000"; }, false},
    {"time_boolean", [](Json& j) { j["time"] = false; }, false},
    {"agent_number", [](Json& j) { j["agent"] = 5; }, false},
    {"agent_array", [](Json& j) { j["agent"] = Json::array(); }, false},
    {"agent_string", [](Json& j) { j["agent"] = "running"; }, false},
    {"agent_folder_number", [](Json& j) { j["agent"]["folder"] = 5; }, false},
    {"agent_status_null", [](Json& j) { j["agent"]["status"] = nullptr; }, false},
    {"desktop_array", [](Json& j) { j["desktop"] = Json::array(); }, false},
    {"menuBar_one", [](Json& j) { desktop(j)["menuBar"] = 1; }, false},
    {"focused_zero", [](Json& j) { desktop(j)["focused"] = 0; }, false},
    {"menuBar_string", [](Json& j) { desktop(j)["menuBar"] = "true"; }, false},
    {"labelLength_boolean", [](Json& j) { desktop(j)["labelLength"] = true; }, false},
    {"projects_object", [](Json& j) { desktop(j)["projects"] = Json::object(); }, false},
    {"projects_null", [](Json& j) { desktop(j)["projects"] = nullptr; }, false},
    {"projects_empty", [](Json& j) { desktop(j)["projects"] = Json::array(); }, true},
    {"creation_string", [](Json& j) { desktop(j)["creation"] = "yes"; }, false},
    {"groups_empty", [](Json& j) { creation(j)["groups"] = Json::array(); }, true},
    // Integer widths: pid is signed 32 bits, the others signed 64 bits.
    {"pid_2_pow_32", [](Json& j) { j["pid"] = 4294967296LL; }, false},
    {"pid_fraction", [](Json& j) { j["pid"] = 12.5; }, false},
    {"pid_int32_max", [](Json& j) { j["pid"] = 2147483647; }, true},
    {"pid_int32_max_plus_1", [](Json& j) { j["pid"] = 2147483648LL; }, false},
    {"pid_int32_min", [](Json& j) { j["pid"] = -2147483648LL; }, true},
    {"pid_int32_min_minus_1", [](Json& j) { j["pid"] = -2147483649LL; }, false},
    {"pid_whole_float", [](Json& j) { j["pid"] = 3.0; }, true},
    {"labelLength_int64_max", [](Json& j) { desktop(j)["labelLength"] = INT64_MAX; }, true},
    {"labelLength_int64_min", [](Json& j) { desktop(j)["labelLength"] = INT64_MIN; }, true},
    {"labelLength_past_int64", [](Json& j) { desktop(j)["labelLength"] = 9223372036854775808ULL; },
     false},
    {"labelLength_uint64_max", [](Json& j) { desktop(j)["labelLength"] = UINT64_MAX; }, false},
    {"labelLength_float_2_pow_63",
     [](Json& j) { desktop(j)["labelLength"] = 9223372036854775808.0; }, false},
    {"labelLength_fraction", [](Json& j) { desktop(j)["labelLength"] = 6.5; }, false},
    {"labelLength_whole_float", [](Json& j) { desktop(j)["labelLength"] = 6.0; }, true},
    {"protocol_fraction", [](Json& j) { desktop(j)["protocol"] = 1.5; }, false},
    {"creation_protocol_fraction", [](Json& j) { creation(j)["protocol"] = 0.5; }, false},
    {"protocol_two_still_decodes", [](Json& j) { desktop(j)["protocol"] = 2; }, true},
    // Double fields take any number.
    {"time_integer", [](Json& j) { j["time"] = 1700000000000LL; }, true},
    {"time_negative", [](Json& j) { j["time"] = -1; }, true},
    {"time_unsigned_huge", [](Json& j) { j["time"] = UINT64_MAX; }, true},
    {"agentTime_fraction", [](Json& j) { desktop(j)["agentTime"] = 0.5; }, true},
    // Rule 6: a bad nested record fails the whole record.
    {"agent_empty_object", [](Json& j) { j["agent"] = Json::object(); }, false},
    {"desktop_without_agentTime", [](Json& j) { desktop(j).erase("agentTime"); }, false},
    {"desktop_without_menuBar", [](Json& j) { desktop(j).erase("menuBar"); }, false},
    {"desktop_without_projects", [](Json& j) { desktop(j).erase("projects"); }, false},
    {"project_without_name", [](Json& j) { desktop(j)["projects"][1].erase("name"); }, false},
    {"project_not_object", [](Json& j) { desktop(j)["projects"][1] = "/home/u/b"; }, false},
    {"project_null_element", [](Json& j) { desktop(j)["projects"].push_back(nullptr); }, false},
    {"creation_without_groups", [](Json& j) { creation(j).erase("groups"); }, false},
    {"creation_without_protocol", [](Json& j) { creation(j).erase("protocol"); }, false},
    {"group_without_children", [](Json& j) { creation(j)["groups"][1].erase("children"); }, false},
    {"nested_group_without_folder",
     [](Json& j) { creation(j)["groups"][0]["children"][0].erase("folder"); }, false},
    {"nested_group_children_null",
     [](Json& j) { creation(j)["groups"][0]["children"][0]["children"] = nullptr; }, false},
};

// The last argument turns the case name into the test name, giving for example
// Table/WindowEntryMutation.DecodesOrFails/pid_null. Without it the cases would just be numbered,
// and inserting one would rename those after it.
INSTANTIATE_TEST_SUITE_P(Table, WindowEntryMutation, ::testing::ValuesIn(kMutations),
                         [](const auto& c) { return std::string(c.param.name); });

// Raw texts: number spellings, JSON syntax and encoding.
struct TextCase {
  const char* name;
  // Kept as text and not as a Json value, because dump() can only write valid JSON, throws on
  // ill-formed UTF-8 and does not keep the spelling of a number. These cases are about exactly
  // those things.
  std::string text;
  bool decodes;
};

void PrintTo(const TextCase& c, std::ostream* out) {
  *out << c.name;
}

class WindowEntryText : public ::testing::TestWithParam<TextCase> {};

TEST_P(WindowEntryText, DecodesOrFails) {
  // The text is not printed on a mismatch, as some cases hold bytes that are not valid UTF-8; the
  // case name identifies the input.
  EXPECT_EQ(decodeWindowEntry(GetParam().text).has_value(), GetParam().decodes);
}

// The number is inserted as written and without quotes, so its spelling reaches the decoder. Going
// through Json would lose it: 1e2 would come out as 100.0.
std::string withPid(const std::string& pid) {
  return R"({"id": "w", "pid": )" + pid + R"(, "time": 1, "target": "t"})";
}
std::string withTime(const std::string& time) {
  return R"({"id": "w", "pid": 1, "time": )" + time + R"(, "target": "t"})";
}
std::string withId(const std::string& id) {
  return R"({"id": ")" + id + R"(", "pid": 1, "time": 1, "target": "t"})";
}

// The same digits can be fine for one field and wrong for another. The 30-digit integer is too
// wide for pid, but time takes it as a rounded double, whereas 1e400 exceeds the range of a double
// and fails even for time. For pid the value counts and not the notation: 1e2 is the whole number
// 100 and decodes, 1e-2 is 0.01 and does not. Ill-formed UTF-8 fails the record even under a key
// that is otherwise ignored.
const TextCase kTexts[] = {
    {"pid_exponent_whole", withPid("1e2"), true},
    {"pid_exponent_fraction", withPid("1e-2"), false},
    {"pid_written_3_point_0", withPid("3.0"), true},
    {"pid_negative_zero", withPid("-0.0"), true},
    {"pid_12_point_5", withPid("12.5"), false},
    {"pid_4294967296", withPid("4294967296"), false},
    {"pid_beyond_uint64", withPid("123456789012345678901234567890"), false},
    {"time_beyond_double", withTime("1e400"), false},
    {"time_beyond_uint64", withTime("123456789012345678901234567890"), true},
    {"time_exponent", withTime("1.7e12"), true},
    {"id_escaped_unicode", withId("caf\\u00e9 \\ud83d\\ude00"), true},
    {"id_raw_utf8", withId("caf\xc3\xa9"), true},
    {"id_ill_formed_utf8", withId("caf\xc3"), false},
    {"id_overlong_utf8", withId("\xc0\xaf"), false},
    {"id_lone_surrogate_escape", withId("\\ud800"), false},
    {"id_nul_escape", withId("a\\u0000b"), true},
    {"ill_formed_utf8_in_unknown_key",
     R"({"id": "w", "pid": 1, "time": 1, "target": "t", "x": ")" + std::string("\xff") + "\"}",
     false},
    {"empty", "", false},
    {"whitespace", "  \n", false},
    {"null", "null", false},
    {"array", R"([{"id": "w", "pid": 1, "time": 1, "target": "t"}])", false},
    {"string", R"("{}")", false},
    {"number", "1", false},
    {"truncated", R"({"id": "w", "pid": 1, "time": 1, "target": "t")", false},
    {"trailing_garbage", withPid("1") + " x", false},
    {"two_objects", withPid("1") + withPid("1"), false},
    {"trailing_comma", R"({"id": "w", "pid": 1, "time": 1, "target": "t",})", false},
    {"single_quotes", R"({'id': 'w', 'pid': 1, 'time': 1, 'target': 't'})", false},
    {"comment", R"({"id": "w", /* c */ "pid": 1, "time": 1, "target": "t"})", false},
    {"nan_literal", withTime("NaN"), false},
    {"leading_and_trailing_whitespace", "\n\t " + withPid("1") + " \r\n", true},
};

// The prefix Table may be used again here because a prefix only has to be unique within its own
// test suite.
INSTANTIATE_TEST_SUITE_P(Table, WindowEntryText, ::testing::ValuesIn(kTexts),
                         [](const auto& c) { return std::string(c.param.name); });

// Complements the table above, which shows only that such spellings decode, by checking the values
// they decode to.
TEST(DecodeWindowEntry, ValuesOfSpecialSpellings) {
  EXPECT_EQ(decodeWindowEntry(withPid("3.0"))->pid, 3);
  EXPECT_EQ(decodeWindowEntry(withPid("1e2"))->pid, 100);
  // The LL suffix makes the constant 64 bits wide, so the comparison is made with the exact
  // negative value at the lower end of pid's range.
  EXPECT_EQ(decodeWindowEntry(withPid("-2147483648"))->pid, -2147483648LL);
  EXPECT_EQ(decodeWindowEntry(withTime("1700000000000"))->time, 1700000000000.0);
  // The integer part takes 41 bits and the half one more, well within the 53 bits of a double's
  // significand, so the comparison is exact.
  EXPECT_EQ(decodeWindowEntry(withTime("1700000000000.5"))->time, 1700000000000.5);
  EXPECT_EQ(decodeWindowEntry(withId("caf\\u00e9"))->id, "caf\xc3\xa9");
  // The length 3 is given because the constructor that takes only a pointer would stop at the NUL
  // and compare against "a". The check shows that the decoded id goes on past the NUL.
  EXPECT_EQ(decodeWindowEntry(withId("a\\u0000b"))->id, std::string("a\0b", 3));
}

TEST(DecodeWindowEntry, AgentNullAndMissingAreBothAbsent) {
  Json record = fullRecord();
  record["agent"] = nullptr;
  EXPECT_FALSE(decodeWindowEntry(record.dump())->agent);
  // The key is present with a null up to here; erasing it gives the second form, so the two ways
  // of being absent are tested apart.
  record.erase("agent");
  EXPECT_FALSE(decodeWindowEntry(record.dump())->agent);
  // Here the agent object is present and only its folder is null. The null has to stay confined to
  // the folder and must not make the whole agent absent.
  record["agent"] = {{"status", "idle"}, {"folder", nullptr}};
  auto entry = decodeWindowEntry(record.dump());
  // The && matters: entry->agent is looked at only once entry is known to hold a value.
  ASSERT_TRUE(entry && entry->agent);
  EXPECT_EQ(entry->agent->status, "idle");
  EXPECT_FALSE(entry->agent->folder);
}

TEST(DecodeWindowEntry, ArraysKeepTheirOrder) {
  Json record = fullRecord();
  Json projects = Json::array();
  // Counts down so that the names arrive as 9, 8, ... 0. A decoder that sorted the projects would
  // be caught, which ascending input would not show.
  for (int i = 9; i >= 0; --i) {
    // The two pairs form one object, and since projects is an array, that object is appended as a
    // single element.
    projects.push_back({{"folder", "/p" + std::to_string(i)}, {"name", std::to_string(i)}});
  }
  desktop(record)["projects"] = projects;
  auto entry = decodeWindowEntry(record.dump());
  ASSERT_TRUE(entry);
  ASSERT_EQ(entry->desktop->projects.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    // Index 0 must hold "9" and index 9 must hold "0", the order in which the loop above added
    // them.
    EXPECT_EQ(entry->desktop->projects[static_cast<std::size_t>(i)].name, std::to_string(9 - i));
  }
  // Refers into entry, so it is valid only as long as entry lives and is not reassigned.
  const auto& groups = entry->desktop->creation->groups;
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].name, "G1");
  EXPECT_EQ(groups[1].name, "G2");
}

// Written as raw text because a Json object holds a key only once, so fullRecord() could not be
// changed to show this.
TEST(DecodeWindowEntry, DuplicateKeyTakesTheLastValue) {
  auto entry = decodeWindowEntry(R"({"id": "a", "id": "b", "pid": 1, "time": 1, "target": "t"})");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->id, "b");
}

// Nesting and size: nothing crashes, however the input is made.

std::string nestedGroups(int depth) {
  // Builds from the inside out: the innermost child list is empty, and each round wraps the text
  // so far as the children of one new group. Depth 0 gives no group, depth 2 gives a group with
  // one child group.
  std::string groups = "[]";
  for (int level = 0; level < depth; ++level) {
    groups = R"([{"folder": "/g", "name": "g", "children": )" + groups + "}]";
  }
  // The line breaks inside the raw string end up in the JSON, where they count as plain whitespace
  // between tokens.
  return R"({"id": "w", "pid": 1, "time": 1, "target": "t", "desktop": {"protocol": 1,
    "menuBar": true, "labelLength": 4, "focused": true, "agentTime": 1, "projects": [],
    "creation": {"protocol": 1, "groups": )" +
         groups + "}}}";
}

TEST(DecodeWindowEntry, DeepCatalogTreeWithinTheLimitDecodes) {
  // Each group adds an array and an object to the nesting. With the record, desktop and creation
  // objects and the innermost empty array, 200 groups make 2 * 200 + 4 = 404 nested brackets.
  auto entry = decodeWindowEntry(nestedGroups(200));
  ASSERT_TRUE(entry);
  int depth = 0;
  // A pointer and not a reference, because the walk has to move on to the next child list each
  // time. It points into entry, which outlives the loop.
  const std::vector<CatalogGroup>* level = &entry->desktop->creation->groups;
  while (!level->empty()) {
    ++depth;
    level = &level->front().children;
  }
  // Counting the levels shows that the tree arrives complete and is not cut off at some depth.
  EXPECT_EQ(depth, 200);
}

TEST(DecodeWindowEntry, CatalogTreeBeyondTheNestingLimitFails) {
  // Here the brackets nest 2 * 300 + 4 = 604 deep. The whole record must be refused, not decoded
  // with a shortened tree.
  EXPECT_FALSE(decodeWindowEntry(nestedGroups(300)));
}

// A parser that recurses once per bracket would exhaust the stack on such input, which ends the
// process and cannot be caught as an exception.
TEST(DecodeWindowEntry, ExtremeNestingFailsWithoutCrashing) {
  // The brackets are balanced, so the record below is well-formed JSON and depth is the only
  // reason to refuse it. It sits under an unknown key, which shows that ignored values are subject
  // to the limit too.
  const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
  EXPECT_FALSE(
      decodeWindowEntry(R"({"id": "w", "pid": 1, "time": 1, "target": "t", "x": )" + deep + "}"));
  // These brackets are never closed, so the input is both very deep and incomplete, and the
  // nesting starts at the first byte instead of inside a record.
  EXPECT_FALSE(decodeWindowEntry(std::string(4000000, '{')));
  EXPECT_FALSE(decodeWindowEntry(std::string(4000000, '[')));
}

TEST(DecodeWindowEntry, BracketsInsideStringsDoNotCountAsNesting) {
  const std::string brackets(100000, '[');
  // The escaped quote between the two runs is the point of this input. A bracket counter that took
  // it for the end of the string would count the second run as nesting and refuse the record.
  auto entry = decodeWindowEntry(withId(brackets + "\\\"" + brackets));
  ASSERT_TRUE(entry);
  // 100000 brackets, the one quote that the escape stands for, and 100000 brackets again.
  EXPECT_EQ(entry->id.size(), 200001u);
}

// Large but shallow, the counterpart of the nesting tests: neither a long array nor a long string
// may be refused for its size.
TEST(DecodeWindowEntry, HugeRecordDecodes) {
  Json record = fullRecord();
  Json projects = Json::array();
  for (int i = 0; i < 100000; ++i) {
    projects.push_back({{"folder", "/p/" + std::to_string(i)}, {"name", std::string(20, 'n')}});
  }
  desktop(record)["projects"] = projects;
  record["target"] = std::string(4 * 1024 * 1024, 't');
  auto entry = decodeWindowEntry(record.dump());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->desktop->projects.size(), 100000u);
  // The length alone is compared, so a mismatch does not print four megabytes of text.
  EXPECT_EQ(entry->target.size(), 4u * 1024 * 1024);
}

// The decoders are to report bad input through an absent result, so an exception that gets out of
// one is a failure. What they return is not looked at.
TEST(DecodeWindowEntry, RandomBytesNeverEscape) {
  // Made mostly of characters that mean something in JSON, so that input can get past the first
  // byte, along with bytes above 0x7f for the UTF-8 checks.
  static constexpr char kAlphabet[] = "{}[]\":,0123456789.eE-+tfnul \\\xc3\xa9\xff";
  std::string bytes;
  unsigned state = 12345;
  for (int round = 0; round < 2000; ++round) {
    bytes.clear();
    const int length = static_cast<int>(state % 64);
    for (int i = 0; i < length; ++i) {
      // The arithmetic is unsigned because it is meant to overflow: unsigned values wrap around,
      // while signed overflow would be undefined.
      state = state * 1103515245u + 12345u;
      // Takes the index from the upper bits, since the low bits of such a generator repeat after a
      // short period. The - 1 leaves out the literal's terminating NUL.
      bytes += kAlphabet[(state >> 16) % (sizeof kAlphabet - 1)];
    }
    EXPECT_NO_THROW(decodeWindowEntry(bytes));
    EXPECT_NO_THROW(decodeControl(bytes));
    EXPECT_NO_THROW(decodeCreationResult(bytes));
  }
}

// The control file.

struct ControlCase {
  const char* name;
  std::string text;
  // Empty when the text must not decode; otherwise the complete value that it must give.
  std::optional<Control> expected;
};

void PrintTo(const ControlCase& c, std::ostream* out) {
  *out << c.name;
}

class ControlText : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlText, Decodes) {
  // Two optionals are equal when both are empty or both hold equal values, so this one line covers
  // the failing and the decoding cases.
  EXPECT_EQ(decodeControl(GetParam().text), GetParam().expected);
}

// A null labelLength counts as not given, but one of the wrong type makes the whole control absent
// instead of just dropping the field. A negative length such as -3 is kept as it is, so code that
// uses the value cannot assume a positive number. In extra_keys, "Enabled" does not override
// "enabled", as keys are matched with their case.
const ControlCase kControls[] = {
    {"enabled_with_label_length", R"({"enabled": true, "time": 5, "labelLength": 6})",
     Control{true, 5, 6}},
    {"disabled", R"({"enabled": false, "time": 1700000000000.5})",
     Control{false, 1700000000000.5, std::nullopt}},
    {"without_time_is_absent", R"({"enabled": true, "labelLength": 6})", std::nullopt},
    {"time_null_is_absent", R"({"enabled": true, "time": null})", std::nullopt},
    {"time_string_is_absent", R"({"enabled": true, "time": "0"})", std::nullopt},
    {"label_length_null", R"({"enabled": true, "time": 0, "labelLength": null})",
     Control{true, 0, std::nullopt}},
    {"label_length_string", R"({"enabled": true, "time": 0, "labelLength": "6"})", std::nullopt},
    {"label_length_fraction", R"({"enabled": true, "time": 0, "labelLength": 6.5})", std::nullopt},
    {"label_length_whole_float", R"({"enabled": true, "time": 0, "labelLength": 6.0})",
     Control{true, 0, 6}},
    {"label_length_negative", R"({"enabled": true, "time": 0, "labelLength": -3})",
     Control{true, 0, -3}},
    {"label_length_past_int64",
     R"({"enabled": true, "time": 0, "labelLength": 9223372036854775808})", std::nullopt},
    {"enabled_missing", R"({"time": 0})", std::nullopt},
    {"enabled_one", R"({"enabled": 1, "time": 0})", std::nullopt},
    {"enabled_zero", R"({"enabled": 0, "time": 0})", std::nullopt},
    {"enabled_string", R"({"enabled": "false", "time": 0})", std::nullopt},
    {"extra_keys", R"({"enabled": true, "time": 0, "x": {"y": [1]}, "Enabled": false})",
     Control{true, 0, std::nullopt}},
    {"empty_object", "{}", std::nullopt},
    {"not_json", "enabled=false", std::nullopt},
    {"top_level_array", R"([{"enabled": false, "time": 0}])", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Table, ControlText, ::testing::ValuesIn(kControls),
                         [](const auto& c) { return std::string(c.param.name); });

// The creation result.

struct ResultCase {
  const char* name;
  std::string text;
  // Empty when the text must not decode, as with the control cases.
  std::optional<CreationResult> expected;
};

void PrintTo(const ResultCase& c, std::ostream* out) {
  *out << c.name;
}

class CreationResultText : public ::testing::TestWithParam<ResultCase> {};

TEST_P(CreationResultText, Decodes) {
  EXPECT_EQ(decodeCreationResult(GetParam().text), GetParam().expected);
}

// Only id is required. The decoder does not treat folder and error as alternatives: a result may
// carry neither or both, and code that uses it has to deal with each combination. A folder or
// error of the wrong type fails the whole result, even with a valid id.
const ResultCase kResults[] = {
    {"id_only", R"({"id": "r1"})", CreationResult{"r1", std::nullopt, std::nullopt}},
    {"folder", R"({"id": "r1", "folder": "/a/b"})", CreationResult{"r1", "/a/b", std::nullopt}},
    {"error", R"({"id": "r1", "error": "exists"})", CreationResult{"r1", std::nullopt, "exists"}},
    {"nulls", R"({"id": "r1", "folder": null, "error": null})",
     CreationResult{"r1", std::nullopt, std::nullopt}},
    {"both", R"({"id": "r1", "folder": "/x", "error": "e"})", CreationResult{"r1", "/x", "e"}},
    {"extra_keys", R"({"id": "r1", "ok": true})", CreationResult{"r1", std::nullopt, std::nullopt}},
    {"id_missing", R"({"folder": "/a"})", std::nullopt},
    {"id_null", R"({"id": null})", std::nullopt},
    {"id_number", R"({"id": 1})", std::nullopt},
    {"error_number", R"({"id": "r1", "error": 5})", std::nullopt},
    {"folder_boolean", R"({"id": "r1", "folder": false})", std::nullopt},
    {"folder_object", R"({"id": "r1", "folder": {}})", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Table, CreationResultText, ::testing::ValuesIn(kResults),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace zumi
