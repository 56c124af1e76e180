// The application name a process runs under, from the installation its executable lies in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Bundles.h"

namespace zumi {

// The "applicationName" of an installation's product.json text; absent when the text is not a
// JSON object with a non-empty text value there.
std::optional<std::string> applicationNameOfProduct(std::string_view productJson);

// The "applicationName" of the product.json of the nearest directory above the executable of
// process `pid` (under `procRoot`) that `bundles` recognises; without one, the executable's own
// file name. Absent when the process or its executable cannot be read.
std::optional<std::string> applicationNameOfProcess(int pid, Bundles& bundles,
                                                    const std::string& procRoot = "/proc");

}  // namespace zumi
