// Which of the desktop's windows belong to an application: by process, else by app id.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WindowLayer.h"

namespace zumi {

// Whether a window's app id names the application called `applicationName` ("code"): the name
// itself, its desktop-file forms ("code-url-handler", "code.desktop") and its class form
// ("Code"), compared without regard to ASCII case. An empty name matches nothing.
bool isApplicationAppId(std::string_view appId, std::string_view applicationName);

// The windows of the application that runs as process `pid` under `applicationName`, in the
// order given: a window that names its process belongs to it when that is `pid`; a window that
// names none, when its app id names the application. A pid below 1 has no windows.
std::vector<LayerWindow> windowsOfApplication(const std::vector<LayerWindow>& windows, int pid,
                                              const std::optional<std::string>& applicationName);

}  // namespace zumi
