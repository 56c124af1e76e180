// The protocol records written back as JSON, so that a decoded record can be decoded again.
#pragma once

#include <nlohmann/json.hpp>

#include "protocol/Records.h"

namespace zumi::fuzz {

// Every field under its key; absent optional fields are left out.
nlohmann::json encode(const WindowEntry& entry);
nlohmann::json encode(const Control& control);
nlohmann::json encode(const CreationResult& result);

}  // namespace zumi::fuzz
