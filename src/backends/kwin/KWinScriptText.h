// The KWin script that reports windows to the program, as built into the program.
#pragma once

#include <string_view>

namespace zumi {

// The text of integrations/kwin/zumistrip-windows.js, fixed at build time.
std::string_view kwinScriptText();

// The D-Bus names the script calls back: service, object path and interface.
inline constexpr const char* kKWinWindowsService = "org.zumistrip.KWinWindows";
inline constexpr const char* kKWinWindowsPath = "/org/zumistrip/KWinWindows";
inline constexpr const char* kKWinWindowsInterface = "org.zumistrip.KWinWindows";
// The name the script is loaded under in KWin.
inline constexpr const char* kKWinScriptName = "zumistrip-windows";

}  // namespace zumi
