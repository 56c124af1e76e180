// What the user is told when a switch to a project's window cannot be made.
#pragma once

#include <string>

namespace zumi {

inline constexpr const char* kUnsavedWorkspaceMessage =
    "Сначала сохраните рабочую область в VS Code. Переключение на несохранённую рабочую область "
    "не поддерживается.";
inline constexpr const char* kTargetMissingMessage =
    "Папка или файл рабочей области больше не существует.";
inline constexpr const char* kEditorNotFoundMessage =
    "Не удалось найти приложение VS Code для переключения окна.";
inline constexpr const char* kEditorClosedMessage = "Приложение VS Code уже закрыто.";

// "Не удалось запустить VS Code: " followed by the start error.
std::string startFailedMessage(const std::string& description);
// "Не удалось переключить окно VS Code (код N)." for the child's exit status N.
std::string switchFailedMessage(int status);

}  // namespace zumi
