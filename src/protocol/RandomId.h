// Random identifiers in the standard UUID text form: creation requests and switch attempts.
#pragma once

#include <string>

namespace zumi {

// A new random UUID: 36 characters, upper-case hexadecimal in groups 8-4-4-4-12.
std::string randomUuid();

}  // namespace zumi
