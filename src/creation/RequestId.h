// A fresh id for a creation request.
#pragma once

#include <string>

namespace zumi {

// A new random UUID in its standard text form with upper-case hexadecimal digits
// (8-4-4-4-12, 36 characters).
std::string newRequestId();

}  // namespace zumi
