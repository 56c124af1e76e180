// What the program says and does when asked to turn window detection on under GNOME.
#include "backends/gnome/ExtensionAdvice.h"

namespace zumi {

// Turns what the shell and the disk say of the extension into one state, then that state into a
// text and a flag for the caller. extensionState goes by the shell's number first; the files
// decide only when the number is absent or 99. extensionAdvice opens each text with the same
// explanation, and of its results only the one for the disabled state has the flag set.
ExtensionState extensionState(std::optional<int> shellState, bool filesInstalled) {
  if (!shellState || *shellState == 99) {
    return filesInstalled ? ExtensionState::notLoaded : ExtensionState::notInstalled;
  }
  switch (*shellState) {
    case 1:
      return ExtensionState::enabled;
    case 3:
    case 4:
      return ExtensionState::failed;
    // Takes 2, 5, 6 and any number without a case above. These lead to advice with the flag set:
    // extensionState(2, true) gives disabled, and the caller is told to enable.
    default:
      return ExtensionState::disabled;
  }
}

ExtensionAdvice extensionAdvice(ExtensionState state, bool wayland) {
  const std::string what =
      "В GNOME Zumistrip видит окна VS Code, в том числе свёрнутые, и переключается на них "
      "через своё расширение GNOME Shell «Zumistrip». Оно же показывает полосу проектов в "
      "верхней панели. Расширение сообщает Zumistrip только об окнах VS Code и больше ничего о "
      "рабочем столе. ";
  // Shared by notLoaded and notInstalled: in both, the running shell has to read the extension
  // before it can be turned on.
  const std::string relogin =
      wayland ? "GNOME Shell увидит новое расширение только после нового входа: выйдите из сеанса, "
                "войдите снова и выберите этот пункт ещё раз."
              : "GNOME Shell увидит новое расширение после перезапуска (Alt+F2, «r», Enter) или "
                "нового входа; затем выберите этот пункт ещё раз.";
  switch (state) {
    case ExtensionState::disabled:
      return {what +
                  "Расширение установлено, но выключено: Zumistrip включит его сейчас. "
                  "Выключить его можно в приложении «Расширения».",
              true};
    case ExtensionState::notLoaded:
      return {what + "Расширение установлено, но запущенный GNOME Shell его ещё не прочитал. " +
                  relogin,
              false};
    case ExtensionState::notInstalled:
      return {what +
                  "Расширение не установлено. Оно входит в пакет zumistrip (sudo apt install "
                  "./zumistrip_*.deb) и ставится в /usr/share/gnome-shell/extensions/"
                  "zumistrip@zumistrip; при сборке из исходников его ставит cmake --install. " +
                  relogin,
              false};
    case ExtensionState::failed:
      return {what +
                  "Расширение установлено, но GNOME Shell не смог его запустить: ошибка или "
                  "неподходящая версия GNOME Shell. Подробности — в приложении «Расширения» и в "
                  "журнале (journalctl --user -b).",
              false};
    case ExtensionState::enabled:
      return {what + "Расширение включено. Если окна всё ещё не видны, войдите в систему заново.",
              false};
  }
  // Reached only when state holds a value outside the five enumerators, since each case returns.
  return {what, false};
}

}  // namespace zumi
