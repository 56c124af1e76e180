// Decoding the protocol records from file bytes with nlohmann/json, by the seven decoding rules.
#include "protocol/Decode.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace zumi {
namespace {

using Json = nlohmann::json;

// Documents nested deeper than this fail before they are parsed. The catalog's group tree is the
// only recursive record (two JSON levels per group), and no real folder tree comes near 250
// levels; the cap keeps the recursive decoder and the records' recursive destructors well inside
// the stack whatever a file holds.
constexpr std::size_t kMaxNesting = 512;

// Whether the arrays and objects of `bytes` nest at most kMaxNesting deep. Brackets inside
// strings do not count. Malformed text may pass; the parser rejects it.
bool nestingWithinLimit(std::string_view bytes) {
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : bytes) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

// Rule 1: JSON text whose top-level value is an object. Ill-formed UTF-8 and lone surrogate
// escapes are parse errors in nlohmann/json.
std::optional<Json> parseObject(std::string_view bytes) {
  if (!nestingWithinLimit(bytes)) return std::nullopt;
  Json value = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (!value.is_object()) return std::nullopt;  // a parse error gives a discarded value
  return value;
}

// A field's value in an object: absent when the key is missing or null (rules 3 and 4).
const Json* present(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// Each reader takes a present, non-null value and gives the field, or failure (rule 5).

std::optional<std::string> asString(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get_ref<const std::string&>();
}

std::optional<bool> asBool(const Json& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

// Whole numbers that fit `Int`. A number written with a fraction or an exponent counts when its
// value is whole ("3.0" and "1e2" do, "12.5" does not), as the original decoder converts a
// number exactly. Numbers beyond the 64-bit range arrive as doubles and fail the range test.
template <typename Int>
std::optional<Int> asWhole(const Json& value) {
  constexpr Int lowest = std::numeric_limits<Int>::min();
  constexpr Int highest = std::numeric_limits<Int>::max();
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(highest)) return std::nullopt;
    return static_cast<Int>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < lowest || number > highest) return std::nullopt;
    return static_cast<Int>(number);
  }
  if (value.is_number_float()) {
    const auto number = value.get<double>();
    if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
    // -2^(n-1) is exact as a double, and so is 2^(n-1), the first value past the top.
    const double bottom = static_cast<double>(lowest);
    const double pastTop = -bottom;
    if (number < bottom || number >= pastTop) return std::nullopt;
    return static_cast<Int>(number);
  }
  return std::nullopt;
}

// Any JSON number. A number too large for a double (1e400) is not representable and fails, as
// it does in the original decoder.
std::optional<double> asDouble(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const auto number = value.get<double>();
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

// Reads a required field into `out`; false when it is missing, null or of the wrong type.
template <typename T, typename Reader>
bool requiredField(const Json& object, const char* key, Reader read, T& out) {
  const Json* value = present(object, key);
  if (value == nullptr) return false;
  auto field = read(*value);
  if (!field) return false;
  out = std::move(*field);
  return true;
}

// Reads an optional field into `out`; missing or null leaves it absent, a wrong type is false.
template <typename T, typename Reader>
bool optionalField(const Json& object, const char* key, Reader read, std::optional<T>& out) {
  const Json* value = present(object, key);
  if (value == nullptr) {
    out.reset();
    return true;
  }
  auto field = read(*value);
  if (!field) return false;
  out = std::move(*field);
  return true;
}

// Arrays of records: every element must decode (rule 6), order kept (rule 7).
template <typename Record, typename Decoder>
std::optional<std::vector<Record>> asArrayOf(const Json& value, Decoder decode) {
  if (!value.is_array()) return std::nullopt;
  std::vector<Record> records;
  records.reserve(value.size());
  for (const Json& element : value) {
    auto record = decode(element);
    if (!record) return std::nullopt;
    records.push_back(std::move(*record));
  }
  return records;
}

std::optional<Agent> asAgent(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  Agent agent;
  if (!requiredField(value, "status", asString, agent.status)) return std::nullopt;
  if (!optionalField(value, "folder", asString, agent.folder)) return std::nullopt;
  return agent;
}

std::optional<Project> asProject(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  Project project;
  if (!requiredField(value, "folder", asString, project.folder)) return std::nullopt;
  if (!requiredField(value, "name", asString, project.name)) return std::nullopt;
  return project;
}

std::optional<CatalogGroup> asGroup(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  CatalogGroup group;
  if (!requiredField(value, "folder", asString, group.folder)) return std::nullopt;
  if (!requiredField(value, "name", asString, group.name)) return std::nullopt;
  // The recursion depth is bounded by kMaxNesting.
  auto children = [](const Json& v) { return asArrayOf<CatalogGroup>(v, asGroup); };
  if (!requiredField(value, "children", children, group.children)) return std::nullopt;
  return group;
}

std::optional<Creation> asCreation(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  Creation creation;
  if (!requiredField(value, "protocol", asWhole<std::int64_t>, creation.protocol)) {
    return std::nullopt;
  }
  auto groups = [](const Json& v) { return asArrayOf<CatalogGroup>(v, asGroup); };
  if (!requiredField(value, "groups", groups, creation.groups)) return std::nullopt;
  return creation;
}

std::optional<Desktop> asDesktop(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  Desktop desktop;
  if (!requiredField(value, "protocol", asWhole<std::int64_t>, desktop.protocol)) {
    return std::nullopt;
  }
  if (!requiredField(value, "menuBar", asBool, desktop.menuBar)) return std::nullopt;
  if (!requiredField(value, "labelLength", asWhole<std::int64_t>, desktop.labelLength)) {
    return std::nullopt;
  }
  if (!requiredField(value, "focused", asBool, desktop.focused)) return std::nullopt;
  if (!requiredField(value, "agentTime", asDouble, desktop.agentTime)) return std::nullopt;
  auto projects = [](const Json& v) { return asArrayOf<Project>(v, asProject); };
  if (!requiredField(value, "projects", projects, desktop.projects)) return std::nullopt;
  if (!optionalField(value, "creation", asCreation, desktop.creation)) return std::nullopt;
  return desktop;
}

std::optional<WindowEntry> asWindowEntry(const Json& value) {
  WindowEntry entry;
  if (!requiredField(value, "id", asString, entry.id)) return std::nullopt;
  if (!requiredField(value, "pid", asWhole<std::int32_t>, entry.pid)) return std::nullopt;
  if (!requiredField(value, "time", asDouble, entry.time)) return std::nullopt;
  if (!requiredField(value, "target", asString, entry.target)) return std::nullopt;
  if (!optionalField(value, "agent", asAgent, entry.agent)) return std::nullopt;
  if (!optionalField(value, "desktop", asDesktop, entry.desktop)) return std::nullopt;
  return entry;
}

std::optional<Control> asControl(const Json& value) {
  Control control;
  if (!requiredField(value, "enabled", asBool, control.enabled)) return std::nullopt;
  if (!requiredField(value, "time", asDouble, control.time)) return std::nullopt;
  if (!optionalField(value, "labelLength", asWhole<std::int64_t>, control.labelLength)) {
    return std::nullopt;
  }
  return control;
}

std::optional<CreationResult> asCreationResult(const Json& value) {
  CreationResult result;
  if (!requiredField(value, "id", asString, result.id)) return std::nullopt;
  if (!optionalField(value, "folder", asString, result.folder)) return std::nullopt;
  if (!optionalField(value, "error", asString, result.error)) return std::nullopt;
  return result;
}

// Parses and decodes; nothing escapes, not even an allocation failure.
template <typename Decoder>
auto decode(std::string_view bytes, Decoder decoder) noexcept -> decltype(decoder(Json())) {
  try {
    auto object = parseObject(bytes);
    if (!object) return std::nullopt;
    return decoder(*object);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<WindowEntry> decodeWindowEntry(std::string_view bytes) {
  return decode(bytes, asWindowEntry);
}

std::optional<Control> decodeControl(std::string_view bytes) {
  return decode(bytes, asControl);
}

std::optional<CreationResult> decodeCreationResult(std::string_view bytes) {
  return decode(bytes, asCreationResult);
}

}  // namespace zumi
