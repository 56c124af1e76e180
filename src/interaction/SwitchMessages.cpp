// What the user is told when a switch to a project's window cannot be made.
#include "interaction/SwitchMessages.h"

namespace zumi {

std::string startFailedMessage(const std::string& description) {
  return "Не удалось запустить VS Code: " + description;
}

std::string switchFailedMessage(int status) {
  return "Не удалось переключить окно VS Code (код " + std::to_string(status) + ").";
}

}  // namespace zumi
