// Percent-encoding of paths into file URLs.
#include "catalog-sim/FileUrl.h"

namespace catalogsim {

namespace {

// Copies a path byte by byte into a URL, keeping the bytes that keptAsIs() allows and escaping the
// others.
bool keptAsIs(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~' ||
         byte == '/';
}

}  // namespace

std::string fileUrl(const std::string& absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (char c : absolutePath) {
    // A plain char may be negative for bytes above 0x7F, which would spoil the shift and the table
    // index below.
    const auto byte = static_cast<unsigned char>(c);
    if (keptAsIs(byte)) {
      url += c;
    } else {
      url += '%';
      // The high half comes first: a space, 0x20, becomes "%20".
      url += kHex[byte >> 4];
      url += kHex[byte & 0x0F];
    }
  }
  return url;
}

}  // namespace catalogsim
