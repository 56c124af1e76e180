// Taking structured values from the fuzzer's input bytes.
#include "ByteReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zumi::fuzz {

std::uint8_t ByteReader::byte() {
  if (rest_.empty()) return 0;
  const auto value = static_cast<std::uint8_t>(rest_.front());
  rest_.remove_prefix(1);
  return value;
}

std::int64_t ByteReader::integer() {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | byte();
  std::int64_t value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double ByteReader::anyDouble() {
  const std::int64_t bits = integer();
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double ByteReader::finite() {
  const double value = anyDouble();
  return std::isfinite(value) ? value : 0.0;
}

std::string ByteReader::text() {
  // The length byte is taken first: it shortens what is left.
  const std::size_t wanted = byte();
  const std::size_t length = std::min(wanted, rest_.size());
  std::string value(rest_.substr(0, length));
  rest_.remove_prefix(length);
  return value;
}

}  // namespace zumi::fuzz
