// Decoding the protocol records from file bytes; any rule broken gives no record.
#pragma once

#include <optional>
#include <string_view>

#include "protocol/Records.h"

namespace zumi {

std::optional<WindowEntry> decodeWindowEntry(std::string_view bytes);
std::optional<Control> decodeControl(std::string_view bytes);
std::optional<CreationResult> decodeCreationResult(std::string_view bytes);

}  // namespace zumi
