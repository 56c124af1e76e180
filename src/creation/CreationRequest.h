// The creation request and its result: the request file's name and content, the result's path,
// which result answers a request, and when a request has waited too long.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/Records.h"

namespace zumi {

// A request is given up when more than this has passed without a matching result.
inline constexpr double kCreationTimeoutMs = 35000;

// The longest file name a directory entry can take, in bytes.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// ".menubar-create-" + the window id + ".json". The id comes from a file another process wrote:
// absent when it could lead the request (or its result) out of the storage directory or past the
// file name limit: an id holding "/" or a NUL byte, or one so long that the result file's name
// would exceed kMaxFileNameBytes. "." and ".." are ordinary ids (".menubar-create-..json").
std::optional<std::string> requestFileName(std::string_view windowId);

// Where the extension answers: the request file's path followed by ".result".
std::string resultPath(std::string_view requestPath);

// The request's JSON text with exactly its seven keys: "protocol" 1, "id", "windowID", "time",
// "parent", "name" and "browse". Absent when it cannot be serialised (a text that is not UTF-8).
std::optional<std::string> encodeRequest(const std::string& id, const std::string& windowId,
                                         double nowMs, const std::string& parent,
                                         const std::string& name, bool browse);

// The result in `bytes` when it decodes and answers the request `requestId`; absent otherwise
// (not yet complete, not a result, or the answer to another request).
std::optional<CreationResult> matchingResult(std::string_view bytes, std::string_view requestId);

// Whether a request written at `requestMs` has waited strictly longer than the timeout at `nowMs`.
bool creationTimedOut(double requestMs, double nowMs);

}  // namespace zumi
