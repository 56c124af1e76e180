// Fuzz target "heartbeat": a heartbeat snapshot with arbitrary texts, numbers and diagnostics
// dictionaries (any nesting, ill-formed UTF-8 anywhere) built into its object and serialised.
// Serialisation fails when some text in the object is ill-formed UTF-8 (and for nothing else but
// infinities and NaNs), never crashes, and what it writes reads back as the same object.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ByteReader.h"
#include "FuzzCheck.h"
#include "protocol/Heartbeat.h"
#include "text/Utf8.h"

namespace zumi::fuzz {
namespace {

constexpr int kMaxDepth = 8;

Json value(ByteReader& in, int depth);

Json object(ByteReader& in, int depth) {
  Json result = Json::object();
  const std::size_t count = in.choose(6);
  for (std::size_t i = 0; i < count; ++i) {
    std::string key = in.text();
    result[key] = value(in, depth + 1);
  }
  return result;
}

// A JSON-compatible value as the diagnostics producers make them, with any texts.
Json value(ByteReader& in, int depth) {
  const std::size_t choice = in.choose(depth < kMaxDepth ? 7 : 5);
  switch (choice) {
    case 0:
      return nullptr;
    case 1:
      return in.flag();
    case 2:
      return in.integer();
    case 3:
      return in.anyDouble();
    case 4:
      return in.text();
    case 5: {
      Json array = Json::array();
      for (std::size_t n = in.choose(5); n > 0; --n) array.push_back(value(in, depth + 1));
      return array;
    }
    default:
      return object(in, depth);
  }
}

// Usually an object; sometimes another value, which the heartbeat must replace by {}.
Json dictionary(ByteReader& in) {
  return in.choose(8) == 0 ? value(in, kMaxDepth) : object(in, 0);
}

HeartbeatValues valuesFrom(ByteReader& in) {
  HeartbeatValues values;
  values.pid = static_cast<std::int32_t>(in.integer() % 2147483647);
  values.time = in.finite();
  values.standalone = in.flag();
  values.connectedWindows = in.integer();
  values.projects = in.integer();
  values.statusItemVisible = in.flag();
  values.buttonWindowVisible = in.flag();
  values.buttonTitle = in.text();
  for (std::size_t n = in.choose(3); n > 0; --n) values.buttonTitles.push_back(in.text());
  values.statusItemCount = in.integer();
  values.buttonFrame = in.text();
  values.screen = in.text();
  values.version = in.text();
  values.launching = in.flag();
  values.lastClick = dictionary(in);
  values.lastSwitch = dictionary(in);
  values.windowDetection = dictionary(in);
  return values;
}

// Whether some number in `json` is an infinity or a NaN, which JSON text cannot hold.
bool hasNonFinite(const Json& json) {
  if (json.is_number_float()) return !std::isfinite(json.get<double>());
  if (!json.is_structured()) return false;
  for (const Json& element : json) {  // the values of an object, the elements of an array
    if (hasNonFinite(element)) return true;
  }
  return false;
}

// `json` with every infinity and NaN replaced by null.
Json finiteForm(const Json& json) {
  if (json.is_number_float() && !std::isfinite(json.get<double>())) return nullptr;
  if (!json.is_structured()) return json;
  Json result = json;
  for (auto& element : result) element = finiteForm(element);
  return result;
}

// Whether every key and every text in `json` is well-formed UTF-8, judged by ICU.
bool allTextWellFormed(const Json& json) {
  if (json.is_string()) return icuReadable(json.get_ref<const std::string&>());
  if (json.is_array()) {
    for (const Json& element : json) {
      if (!allTextWellFormed(element)) return false;
    }
  }
  if (json.is_object()) {
    for (const auto& [key, element] : json.items()) {
      if (!icuReadable(key) || !allTextWellFormed(element)) return false;
    }
  }
  return true;
}

void run(std::string_view input) {
  ByteReader in(input);
  const HeartbeatValues values = valuesFrom(in);
  const Json heartbeat = heartbeatJson(values);
  check(heartbeat.size() == 18, "the heartbeat has its 18 keys");
  for (const char* key : {"lastClick", "lastSwitch", "windowDetection"}) {
    check(heartbeat.at(key).is_object(), "the diagnostics are objects");
  }
  check(finiteForm(heartbeat.at("lastClick")) ==
            finiteForm(values.lastClick.is_object() ? values.lastClick : Json::object()),
        "the diagnostics go in unchanged");

  const auto text = serializeJson(heartbeat);
  const bool wellFormed = allTextWellFormed(heartbeat);
  if (!wellFormed) check(!text.has_value(), "ill-formed UTF-8 makes serialisation fail");
  if (!text) {
    // Infinities and NaNs may fail it too; nothing else may.
    check(!wellFormed || hasNonFinite(heartbeat), "serialisation fails only for a reason");
    return;
  }
  // What is written is valid JSON, and reads back as the object (numbers that JSON cannot hold
  // as null).
  const Json back = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  check(back == finiteForm(heartbeat), "the written heartbeat reads back as the same object");
}

}  // namespace
}  // namespace zumi::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zumi::fuzz::run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
