// The heartbeat object: its 18 keys and their JSON types, fallbacks, fractional time, the
// diagnostics written unchanged, and compact serialisation.
#include "protocol/Heartbeat.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace zumi {
namespace {

// Builds heartbeat objects from plain value structs and checks both the JSON object and the text
// serialised from it. A table of expected keys and kinds drives one shape check, which is run on a
// filled heartbeat, on a default one and on one with unusable diagnostics. The other tests change
// a few fields of a default struct and look at the result. Serialising gives an optional, which is
// empty when a string is not valid UTF-8, so tests that read the text check it first or compare it
// directly.
enum class Kind { integer, number, boolean, string, array, object };

// A key added to the heartbeat needs a row here and a new count in `expectShape`. `number` accepts
// whole and fractional values, while `integer` rejects a value stored as floating point.
const std::map<std::string, Kind> kKeys = {
    {"protocol", Kind::integer},
    {"pid", Kind::integer},
    {"time", Kind::number},
    {"standalone", Kind::boolean},
    {"connectedWindows", Kind::integer},
    {"projects", Kind::integer},
    {"statusItemVisible", Kind::boolean},
    {"buttonWindowVisible", Kind::boolean},
    {"buttonTitle", Kind::string},
    {"buttonTitles", Kind::array},
    {"statusItemCount", Kind::integer},
    {"buttonFrame", Kind::string},
    {"screen", Kind::string},
    {"version", Kind::string},
    {"launching", Kind::boolean},
    {"lastClick", Kind::object},
    {"lastSwitch", Kind::object},
    {"windowDetection", Kind::object},
};

bool hasKind(const Json& value, Kind kind) {
  switch (kind) {
    case Kind::integer:
      return value.is_number_integer();
    case Kind::number:
      return value.is_number();
    case Kind::boolean:
      return value.is_boolean();
    case Kind::string:
      return value.is_string();
    case Kind::array:
      return value.is_array();
    case Kind::object:
      return value.is_object();
  }
  // Reached only by a value that is none of the enumerators; the switch has no default.
  return false;
}

// The count together with the presence of each listed key rules out extra keys. A failed ASSERT
// leaves this helper only, and the calling test goes on.
void expectShape(const Json& heartbeat) {
  ASSERT_TRUE(heartbeat.is_object());
  EXPECT_EQ(heartbeat.size(), 18u);
  for (const auto& [key, kind] : kKeys) {
    // Must come before the lookup below: `operator[]` on a const object requires the key to exist.
    ASSERT_TRUE(heartbeat.contains(key)) << key;
    EXPECT_TRUE(hasKind(heartbeat[key], kind)) << key << ": " << heartbeat[key].dump();
  }
}

// The three diagnostics are left at their defaults, so tests that need them set their own.
HeartbeatValues shownStrip() {
  HeartbeatValues values;
  values.pid = 4242;
  values.time = 1700000000123.456;
  values.standalone = true;
  values.connectedWindows = 3;
  values.projects = 2;
  values.statusItemVisible = true;
  values.buttonWindowVisible = true;
  values.buttonTitle =
      "\xef\xbf\xbc"
      " ABCD  \xef\xbc\x8b";
  // Takes the title assigned just above, so the two statements must stay in this order.
  values.buttonTitles = {values.buttonTitle};
  values.statusItemCount = 1;
  values.buttonFrame = "{{1700, 1058}, {120.5, 22}}";
  values.screen = "Screen 0";
  values.version = "0.1.0";
  values.launching = true;
  return values;
}

TEST(HeartbeatJson, HasExactlyTheEighteenKeysWithTheirTypes) {
  expectShape(heartbeatJson(shownStrip()));
  // A default struct must already give the full shape, with objects for the diagnostics and a
  // numeric time.
  expectShape(heartbeatJson(HeartbeatValues{}));
}

TEST(HeartbeatJson, CarriesTheValues) {
  const Json heartbeat = heartbeatJson(shownStrip());
  EXPECT_EQ(heartbeat["protocol"], 1);
  EXPECT_EQ(heartbeat["pid"], 4242);
  EXPECT_EQ(heartbeat["standalone"], true);
  EXPECT_EQ(heartbeat["connectedWindows"], 3);
  EXPECT_EQ(heartbeat["projects"], 2);
  EXPECT_EQ(heartbeat["statusItemVisible"], true);
  EXPECT_EQ(heartbeat["buttonWindowVisible"], true);
  EXPECT_EQ(heartbeat["buttonTitle"], shownStrip().buttonTitle);
  EXPECT_EQ(heartbeat["buttonTitles"], Json::array({shownStrip().buttonTitle}));
  EXPECT_EQ(heartbeat["statusItemCount"], 1);
  EXPECT_EQ(heartbeat["buttonFrame"], "{{1700, 1058}, {120.5, 22}}");
  EXPECT_EQ(heartbeat["screen"], "Screen 0");
  EXPECT_EQ(heartbeat["version"], "0.1.0");
  EXPECT_EQ(heartbeat["launching"], true);
}

TEST(HeartbeatJson, FallbacksWithoutAStatusItem) {
  const Json heartbeat = heartbeatJson(HeartbeatValues{});
  EXPECT_EQ(heartbeat["protocol"], 1);
  EXPECT_EQ(heartbeat["statusItemVisible"], false);
  EXPECT_EQ(heartbeat["buttonWindowVisible"], false);
  EXPECT_EQ(heartbeat["buttonTitle"], "");
  EXPECT_EQ(heartbeat["buttonTitles"], Json::array());
  EXPECT_EQ(heartbeat["statusItemCount"], 0);
  EXPECT_EQ(heartbeat["buttonFrame"], "");
  EXPECT_EQ(heartbeat["screen"], "");
  EXPECT_EQ(heartbeat["version"], "");
  EXPECT_EQ(heartbeat["lastClick"], Json::object());
  EXPECT_EQ(heartbeat["lastSwitch"], Json::object());
  EXPECT_EQ(heartbeat["windowDetection"], Json::object());
}

TEST(HeartbeatJson, StatusItemWithoutButtonHasOneEmptyTitle) {
  HeartbeatValues values;
  values.statusItemCount = 1;
  values.buttonTitles = {""};
  // One empty title is not the same as no titles: the fallback test expects `[]` for no status
  // item, and this one expects `[""]`.
  EXPECT_EQ(heartbeatJson(values)["buttonTitles"], Json::array({""}));
}

TEST(HeartbeatJson, TimeKeepsItsFraction) {
  HeartbeatValues values;
  values.time = 1700000000123.456;
  const Json heartbeat = heartbeatJson(values);
  // An integer here would mean that the fraction had been cut off on the way.
  EXPECT_TRUE(heartbeat["time"].is_number_float());
  // Exact comparison is fine: near 1.7e12 neighbouring doubles lie about 0.00024 apart, so three
  // decimals survive storing and parsing.
  EXPECT_EQ(heartbeat["time"].get<double>(), 1700000000123.456);
  const auto text = serializeJson(heartbeat);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("1700000000123.456"), std::string::npos) << *text;
  EXPECT_EQ(Json::parse(*text)["time"].get<double>(), 1700000000123.456);
}

TEST(HeartbeatJson, DiagnosticsAreWrittenUnchanged) {
  HeartbeatValues values;
  // A brace list whose elements are all pairs starting with a string becomes an object, so
  // `location` is a nested object, while `{1, 2, 3}` below becomes an array.
  values.lastClick = {{"time", 1700000000000.5},
                      {"event", 2},
                      {"segment", "ABC"},
                      {"hit", true},
                      {"location", {{"x", 1.5}, {"y", 2}}}};
  values.lastSwitch = {{"stage", "start-error"},
                       {"error", "No such file or directory"},
                       {"pids", {1, 2, 3}},
                       {"nothing", nullptr}};
  values.windowDetection = {{"trusted", false}, {"windows", Json::array({Json::object()})}};
  const Json heartbeat = heartbeatJson(values);
  EXPECT_EQ(heartbeat["lastClick"], values.lastClick);
  EXPECT_EQ(heartbeat["lastSwitch"], values.lastSwitch);
  EXPECT_EQ(heartbeat["windowDetection"], values.windowDetection);
  // The round trip through text must also preserve the null, the nested object and the array
  // holding an empty object.
  EXPECT_EQ(Json::parse(*serializeJson(heartbeat)), heartbeat);
}

TEST(HeartbeatJson, DiagnosticsThatAreNotObjectsBecomeEmptyObjects) {
  HeartbeatValues values;
  // Null, an array and a string stand for three ways of not being an object; `expectShape` then
  // demands an object for each of the three keys.
  values.lastClick = nullptr;
  values.lastSwitch = Json::array();
  values.windowDetection = "x";
  const Json heartbeat = heartbeatJson(values);
  expectShape(heartbeat);
  EXPECT_EQ(heartbeat["lastClick"], Json::object());
}

TEST(SerializeJson, IsCompact) {
  const Json value = {{"a", {1, 2}}, {"b", {{"c", "d e"}}}};
  // The optional equals the literal only if it holds a text, so a failed serialisation fails here
  // too.
  EXPECT_EQ(serializeJson(value), R"({"a":[1,2],"b":{"c":"d e"}})");
  const auto text = serializeJson(heartbeatJson(shownStrip()));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find('\n'), std::string::npos);
  EXPECT_EQ(Json::parse(*text), heartbeatJson(shownStrip()));
}

TEST(SerializeJson, TextStaysUtf8) {
  HeartbeatValues values;
  values.buttonTitle = "\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb5\xd0\xba\xd1\x82";  // "Проект"
  const auto text = serializeJson(heartbeatJson(values));
  ASSERT_TRUE(text);
  EXPECT_NE(text->find(values.buttonTitle), std::string::npos);
}

TEST(SerializeJson, IllFormedUtf8FailsInsteadOfThrowing) {
  HeartbeatValues values;
  // The byte 0xFF occurs nowhere in UTF-8. The JSON library's `dump` throws on such input by
  // default, whereas the caller here must get an empty optional.
  values.buttonTitle = "abc\xff";
  EXPECT_FALSE(serializeJson(heartbeatJson(values)));
  // Starts afresh, so that the bad title above cannot be what makes the next case fail.
  values = HeartbeatValues{};
  // 0xC3 opens a two-byte sequence that never ends, this time inside a diagnostic object.
  values.lastSwitch = {{"error", "\xc3"}};
  EXPECT_FALSE(serializeJson(heartbeatJson(values)));
  values = HeartbeatValues{};
  values.windowDetection = {{"\xe2\x82", 1}};  // a key
  EXPECT_FALSE(serializeJson(heartbeatJson(values)));
}

}  // namespace
}  // namespace zumi
