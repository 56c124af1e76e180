// A creation request file as the application writes it, and how the simulator checks it.
#pragma once

#include <string>

namespace catalogsim {

// Requests older than this have been given up by the application and are not answered.
inline constexpr double kRequestLifetimeMs = 35000;

struct CreationRequest {
  std::string id;
  std::string windowId;
  double time = 0;
  std::string parent;
  std::string name;
  bool browse = false;
};

struct RequestCheck {
  enum class Kind {
    NotReady,   // not a JSON object (yet): read it again later
    WithoutId,  // no text "id": there is nothing to answer to
    Refused,    // carries an id but cannot be carried out; `error` says why
    Accepted,
  };
  Kind kind = Kind::NotReady;
  CreationRequest request;  // `id` set for Refused and Accepted, the rest for Accepted
  std::string error;
};

// Checks the bytes of the request file of window `windowId`: the seven keys with their
// types, protocol 1, the window's own id, an absolute parent and a usable folder name.
RequestCheck checkCreationRequest(const std::string& bytes, const std::string& windowId);

// Whether `name` is one usable path component: not empty, not "." or "..", no "/" or NUL.
bool usableFolderName(const std::string& name);

// `name` inside `parent`.
std::string childPath(const std::string& parent, const std::string& name);

}  // namespace catalogsim
