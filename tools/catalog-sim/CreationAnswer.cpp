// Deciding how to answer creation requests.
#include "catalog-sim/CreationAnswer.h"

namespace catalogsim {

// Turns a checked request into one next step by testing the cases in a fixed order, and builds the
// JSON results that answer it. Nothing here records an id as answered or touches a file, so the
// caller must do both. Refusals come before the age test because a refused request has no time
// filled in and would look expired.
CreationStep decideCreation(const RequestCheck& check, const std::set<std::string>& answered,
                            const std::optional<std::string>& configuredError, double now) {
  using Kind = RequestCheck::Kind;
  CreationStep step;
  step.id = check.request.id;
  if (check.kind == Kind::NotReady) return step;
  if (check.kind == Kind::WithoutId || answered.contains(step.id)) {
    step.kind = CreationStep::Kind::Ignore;
    return step;
  }
  if (check.kind == Kind::Refused) {
    step.kind = CreationStep::Kind::AnswerError;
    step.error = check.error;
    return step;
  }
  // A request exactly 35000 ms old is still answered; one dated in the future has a negative age
  // and passes.
  if (now - check.request.time > kRequestLifetimeMs) {
    step.kind = CreationStep::Kind::Ignore;
    return step;
  }
  // Tested last, so a refused request keeps its own error and an expired one gets no answer.
  if (configuredError) {
    step.kind = CreationStep::Kind::AnswerError;
    step.error = *configuredError;
    return step;
  }
  step.kind = CreationStep::Kind::CreateFolder;
  step.folder = childPath(check.request.parent, check.request.name);
  return step;
}

std::string resultPath(const std::string& requestPath) {
  return requestPath + ".result";
}

nlohmann::json successResult(const std::string& id, const std::string& folder) {
  return {{"id", id}, {"folder", folder}};
}

nlohmann::json errorResult(const std::string& id, const std::string& error) {
  return {{"id", id}, {"error", error}};
}

}  // namespace catalogsim
