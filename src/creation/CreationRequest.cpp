// The request file's name and content, the result's path and matching, the timeout.
#include "creation/CreationRequest.h"

#include <nlohmann/json.hpp>

#include "protocol/Decode.h"
#include "protocol/Heartbeat.h"
#include "protocol/StorageFiles.h"
#include "text/Canonical.h"

namespace zumi {

namespace {

// Turns a window id into a request file name, builds the request's JSON text and recognises the
// result that answers it. The functions keep no state and read or write no files themselves. The
// request's id ties a result to it, and one suffix serves both the length check and the result's
// path.
constexpr std::string_view kRequestExtension = ".json";

}  // namespace

std::optional<std::string> requestFileName(std::string_view windowId) {
  if (windowId.find('/') != std::string_view::npos) return std::nullopt;
  if (windowId.find('\0') != std::string_view::npos) return std::nullopt;
  std::string name;
  name.append(kCreateRequestPrefix).append(windowId).append(kRequestExtension);
  // The longer result name must fit as well. With the names given in the header, a 227-byte id is
  // the longest accepted: 16 + 227 + 5 + 7 = 255.
  if (name.size() + kResultSuffix.size() > kMaxFileNameBytes) return std::nullopt;
  return name;
}

std::string resultPath(std::string_view requestPath) {
  std::string path(requestPath);
  path += kResultSuffix;
  return path;
}

std::optional<std::string> encodeRequest(const std::string& id, const std::string& windowId,
                                         double nowMs, const std::string& parent,
                                         const std::string& name, bool browse) {
  nlohmann::json request = nlohmann::json::object();
  request["protocol"] = 1;
  request["id"] = id;
  request["windowID"] = windowId;
  request["time"] = nowMs;
  request["parent"] = parent;
  request["name"] = name;
  request["browse"] = browse;
  return serializeJson(request);
}

std::optional<CreationResult> matchingResult(std::string_view bytes, std::string_view requestId) {
  std::optional<CreationResult> result = decodeCreationResult(bytes);
  if (!result || !textEqual(result->id, requestId)) return std::nullopt;
  return result;
}

bool creationTimedOut(double requestMs, double nowMs) {
  // At exactly 35000 ms the request still waits. A clock set back makes the difference negative,
  // which does not count as a timeout.
  return nowMs - requestMs > kCreationTimeoutMs;
}

}  // namespace zumi
