// What the simulator does about a creation request, and the result record it writes.
#pragma once

#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "catalog-sim/CreationRequest.h"

namespace catalogsim {

struct CreationStep {
  enum class Kind {
    Wait,          // read the request again at the next step
    Ignore,        // nothing to answer (no id, already answered, or expired)
    AnswerError,   // write a result with `error`
    CreateFolder,  // make `folder`, then answer with it or with the failure
  };
  Kind kind = Kind::Wait;
  std::string id;  // the request id, when the request has one
  std::string error;
  std::string folder;
};

// Decides the next step for a checked request: `answered` holds the ids this window has
// handled, `configuredError` the error every request gets (--creation-error), `now` the
// time in ms since the epoch.
CreationStep decideCreation(const RequestCheck& check, const std::set<std::string>& answered,
                            const std::optional<std::string>& configuredError, double now);

// The result file next to a request file.
std::string resultPath(const std::string& requestPath);

nlohmann::json successResult(const std::string& id, const std::string& folder);
nlohmann::json errorResult(const std::string& id, const std::string& error);

}  // namespace catalogsim
