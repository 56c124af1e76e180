// Fuzz target "records": the bytes of one file decoded as a window record, a control file and a
// creation result. Nothing may crash or throw; whatever decodes must survive being written back.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "RecordEncoding.h"
#include "protocol/Decode.h"

namespace zumi::fuzz {
namespace {

using Json = nlohmann::json;

// A decoded record, written back as JSON, decodes to the same record: the decoder loses,
// invents and defaults nothing. An unknown key beside the others changes nothing either.
template <typename Record, typename Decoder>
void checkRoundTrip(const Record& record, Decoder decode, const char* what) {
  Json json = encode(record);
  const auto again = decode(json.dump());
  check(again.has_value() && *again == record, what);
  json["zumiUnknownKey"] = Json::array({nullptr, 1.5, "x"});
  const auto withExtra = decode(json.dump());
  check(withExtra.has_value() && *withExtra == record, what);
}

// Without any one of its required keys, or with that key null, the object does not decode.
template <typename Decoder>
void checkRequired(const Json& json, std::initializer_list<const char*> keys, Decoder decode,
                   const char* what) {
  for (const char* key : keys) {
    Json missing = json;
    missing.erase(key);
    check(!decode(missing.dump()).has_value(), what);
    missing[key] = nullptr;
    check(!decode(missing.dump()).has_value(), what);
  }
}

void checkWindowEntry(const WindowEntry& entry) {
  checkRoundTrip(entry, decodeWindowEntry, "window record round trip");
  const Json json = encode(entry);
  checkRequired(json, {"id", "pid", "time", "target"}, decodeWindowEntry,
                "window record without a required key");
  if (entry.desktop) {
    // A desktop that lacks a required key takes the whole record with it.
    for (const char* key :
         {"protocol", "menuBar", "labelLength", "focused", "agentTime", "projects"}) {
      Json broken = json;
      broken["desktop"].erase(key);
      check(!decodeWindowEntry(broken.dump()).has_value(), "desktop without a required key");
    }
    // Optional keys set to null are absent.
    Json nulled = json;
    nulled["desktop"]["creation"] = nullptr;
    WindowEntry withoutCreation = entry;
    withoutCreation.desktop->creation.reset();
    const auto decoded = decodeWindowEntry(nulled.dump());
    check(decoded.has_value() && *decoded == withoutCreation, "null creation is absent");
  }
  Json nulled = json;
  nulled["agent"] = nullptr;
  nulled["desktop"] = nullptr;
  WindowEntry bare = entry;
  bare.agent.reset();
  bare.desktop.reset();
  const auto decoded = decodeWindowEntry(nulled.dump());
  check(decoded.has_value() && *decoded == bare, "null agent and desktop are absent");
}

void checkControl(const Control& control) {
  checkRoundTrip(control, decodeControl, "control round trip");
  checkRequired(encode(control), {"enabled", "time"}, decodeControl,
                "control without a required key");
}

void checkCreationResult(const CreationResult& result) {
  checkRoundTrip(result, decodeCreationResult, "creation result round trip");
  checkRequired(encode(result), {"id"}, decodeCreationResult, "creation result without its id");
}

}  // namespace
}  // namespace zumi::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zumi;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto entry = decodeWindowEntry(bytes)) fuzz::checkWindowEntry(*entry);
  if (auto control = decodeControl(bytes)) fuzz::checkControl(*control);
  if (auto result = decodeCreationResult(bytes)) fuzz::checkCreationResult(*result);
  return 0;
}
