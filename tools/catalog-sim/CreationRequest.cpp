// Checking creation requests.
#include "catalog-sim/CreationRequest.h"

#include <nlohmann/json.hpp>

namespace catalogsim {

namespace {

// Sorts the raw bytes of a request file into not ready, without id, refused or accepted. The
// checks run from the outside in: JSON object, id, field types, then field values, and the first
// one that fails decides the result. Once an id is known, each failure goes through refused(),
// which keeps that id so that an answer can be addressed.
RequestCheck refused(std::string id, std::string error) {
  RequestCheck check;
  check.kind = RequestCheck::Kind::Refused;
  check.request.id = std::move(id);
  check.error = std::move(error);
  return check;
}

std::string fieldError(const std::string& key) {
  return "Некорректный запрос: поле «" + key + "» отсутствует или неверного типа.";
}

}  // namespace

bool usableFolderName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// Adds a slash only where the parent lacks one: "/" and "a" give "/a", "/tmp" and "a" give
// "/tmp/a".
std::string childPath(const std::string& parent, const std::string& name) {
  if (!parent.empty() && parent.back() == '/') return parent + name;
  return parent + "/" + name;
}

RequestCheck checkCreationRequest(const std::string& bytes, const std::string& windowId) {
  // With exceptions turned off, a half-written file yields a discarded value instead of a throw,
  // and so ends up as NotReady.
  const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return {};
  auto id = json.find("id");
  if (id == json.end() || !id->is_string()) return {RequestCheck::Kind::WithoutId, {}, {}};
  const std::string requestId = id->get<std::string>();

  // Looks a key up and applies the given type test; a missing key counts as the wrong type. These
  // tests must precede the get calls below, which throw on a type mismatch.
  auto has = [&](const char* key, bool (nlohmann::json::*test)() const noexcept) {
    auto it = json.find(key);
    return it != json.end() && ((*it).*test)();
  };
  if (!has("protocol", &nlohmann::json::is_number))
    return refused(requestId, fieldError("protocol"));
  if (!has("windowID", &nlohmann::json::is_string))
    return refused(requestId, fieldError("windowID"));
  if (!has("time", &nlohmann::json::is_number)) return refused(requestId, fieldError("time"));
  if (!has("parent", &nlohmann::json::is_string)) return refused(requestId, fieldError("parent"));
  if (!has("name", &nlohmann::json::is_string)) return refused(requestId, fieldError("name"));
  if (!has("browse", &nlohmann::json::is_boolean)) return refused(requestId, fieldError("browse"));

  CreationRequest request;
  request.id = requestId;
  request.windowId = json["windowID"].get<std::string>();
  request.time = json["time"].get<double>();
  request.parent = json["parent"].get<std::string>();
  request.name = json["name"].get<std::string>();
  request.browse = json["browse"].get<bool>();

  // Compared as a double, so both 1 and 1.0 are accepted while 1.5 is refused.
  if (json["protocol"].get<double>() != 1) {
    return refused(requestId, "Неподдерживаемая версия запроса: " + json["protocol"].dump() + ".");
  }
  if (request.windowId != windowId) {
    return refused(requestId, "Запрос адресован другому окну: «" + request.windowId + "».");
  }
  if (request.parent.empty() || request.parent.front() != '/') {
    return refused(requestId, "Каталог «" + request.parent + "» не является абсолютным путём.");
  }
  if (!usableFolderName(request.name)) {
    return refused(requestId, "Недопустимое имя проекта: «" + request.name + "».");
  }
  return {RequestCheck::Kind::Accepted, request, {}};
}

}  // namespace catalogsim
