// The file URL of an absolute path, as VS Code writes a window's target.
#pragma once

#include <string>

namespace catalogsim {

// "file://" followed by the path with every byte outside the unreserved set and "/"
// percent-encoded (upper-case hexadecimal, UTF-8 bytes one by one).
std::string fileUrl(const std::string& absolutePath);

}  // namespace catalogsim
