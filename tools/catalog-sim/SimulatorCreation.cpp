// The simulator's answers to creation requests.
#include "catalog-sim/CreationAnswer.h"
#include "catalog-sim/SimFiles.h"
#include "catalog-sim/SimLog.h"
#include "catalog-sim/Simulator.h"

namespace catalogsim {

// Answers the creation requests that live windows find in storage, reading each window's request
// file, letting decideCreation choose a step and writing a result file beside the request. Folders
// are made before the answer, so that success is reported only for a folder that makeDirectory
// accepted. Windows for the new projects open last.
void Simulator::answerRequests(double now) {
  struct Opening {
    std::string folder;
    std::string name;
  };
  // Collected rather than opened in the loop, because open appends to world_.windows and would
  // invalidate the iteration.
  std::vector<Opening> openings;
  for (SimWindow& window : world_.windows) {
    if (!isLive(window)) continue;
    const std::string requestPath = inStorage(requestFileName(window.id));
    std::optional<std::string> bytes = readFile(requestPath);
    if (!bytes) continue;
    const RequestCheck check = checkCreationRequest(*bytes, window.id);
    const CreationStep step = decideCreation(check, window.answered, options_.creationError, now);
    // Leaves before the id is recorded, so a waiting request is looked at again in the next step.
    if (step.kind == CreationStep::Kind::Wait) continue;
    if (!step.id.empty()) window.answered.insert(step.id);
    if (step.kind == CreationStep::Kind::Ignore) continue;

    nlohmann::json result;
    if (step.kind == CreationStep::Kind::AnswerError) {
      result = errorResult(step.id, step.error);
    } else if (zumi::Status made = makeDirectory(step.folder); !made.ok()) {
      result = errorResult(step.id, made.error());
    } else {
      result = successResult(step.id, step.folder);
      openings.push_back({step.folder, check.request.name});
    }
    const std::string path = resultPath(requestPath);
    zumi::Status written = writeAtomically(path, result.dump());
    if (!written.ok()) {
      warn(written.error());
      continue;
    }
    // Remembered so that finish can delete the file.
    results_.insert(path);
    say(window.id + " answered request " + step.id + ": " + result.dump());
  }
  for (const Opening& opening : openings) {
    static_cast<void>(open("", {SimProject{opening.folder, opening.name}}, true, std::nullopt));
  }
}

}  // namespace catalogsim
