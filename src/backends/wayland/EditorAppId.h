// Which toplevels belong to the editor: app ids against the name its installation gives itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zumi {

// The "applicationName" of an installation's product.json text; absent when the text is not a
// JSON object with a non-empty text value there.
std::optional<std::string> applicationNameOfProduct(std::string_view productJson);

// Whether a toplevel's app id names the application called `applicationName` ("code"): the name
// itself, its desktop-file forms ("code-url-handler", "code.desktop") and its class form
// ("Code"), compared without regard to ASCII case. An empty name matches nothing.
bool isApplicationAppId(std::string_view appId, std::string_view applicationName);

}  // namespace zumi
