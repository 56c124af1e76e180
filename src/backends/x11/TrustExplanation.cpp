// What window detection needs on X11, said to the user who asks to turn it on.
#include "backends/x11/TrustExplanation.h"

#include "platform/Accessibility.h"

namespace zumi {

// Joins one shared statement of the requirements to one of three endings picked by the state code.
// It only builds text and asks the server nothing, so the caller must pass a current state.
std::string trustExplanation(int windowManagerState) {
  const std::string needs =
      "Чтобы видеть свёрнутые окна VS Code и переключаться на них, Zumistrip нужен X-дисплей с "
      "оконным менеджером, который поддерживает EWMH: список окон (_NET_CLIENT_LIST), активное "
      "окно (_NET_ACTIVE_WINDOW) и состояние «свёрнуто» (_NET_WM_STATE_HIDDEN). ";
  if (windowManagerState == kAXSuccess) {
    return needs + "Такой оконный менеджер уже работает: определение включится само.";
  }
  if (windowManagerState == kAXErrorAPIDisabled) {
    return needs +
           "Сейчас такого оконного менеджера нет. Запустите оконный менеджер с поддержкой EWMH "
           "(например, Openbox, Xfwm, KWin или Mutter).";
  }
  // Reached by every code other than the two tested above, so a timeout also reads as an
  // unavailable display.
  return needs +
         "Сейчас X-дисплей недоступен. Запустите Zumistrip в сеансе X11 (или XWayland) с "
         "заданной переменной DISPLAY.";
}

}  // namespace zumi
