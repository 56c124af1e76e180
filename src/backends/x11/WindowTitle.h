// Window titles from the bytes of a title property, always as well-formed UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace zumi {

// How the bytes of a title property are encoded: UTF8_STRING, or STRING (ISO 8859-1).
enum class TitleEncoding { utf8, latin1 };

// The title text: up to the first NUL (text properties may hold a list of NUL-separated
// texts), decoded; each ill-formed UTF-8 sequence becomes U+FFFD.
std::string titleText(std::string_view bytes, TitleEncoding encoding);

}  // namespace zumi
