// The texts the creation form's message line shows while a request is made and answered.
#pragma once

#include <string_view>

namespace zumi {

inline constexpr std::string_view kNoParentMessage = "Сначала выберите каталог «Куда».";
inline constexpr std::string_view kInvalidNameMessage =
    "Укажите одно имя до 120 символов, без / и \\.";
inline constexpr std::string_view kDisconnectedMessage =
    "Окно VS Code отключилось. Закройте форму и откройте заново.";
// The window's id cannot be part of a file name in the storage directory ("/", a NUL byte, or
// too long), so the request cannot be written.
inline constexpr std::string_view kUnusableWindowIdMessage =
    "Не удалось записать запрос: идентификатор окна VS Code не годится для имени файла.";
inline constexpr std::string_view kWaitingMessage = "Создаю проект и открываю новое окно…";
inline constexpr std::string_view kTimeoutMessage =
    "Нет подтверждения. Проверьте каталог и окна VS Code перед повтором. Закройте форму и "
    "откройте заново.";
// The request could not be serialised: a text in it (the parent path) is not UTF-8.
inline constexpr std::string_view kUnencodableMessage =
    "Не удалось составить запрос: путь к каталогу не в кодировке UTF-8.";

}  // namespace zumi
