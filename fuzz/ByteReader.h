// Taking structured values (choices, numbers, texts) from the fuzzer's input bytes, front to back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zumi::fuzz {

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : rest_(bytes) {}

  bool empty() const { return rest_.empty(); }
  // The next byte; 0 once the input is used up.
  std::uint8_t byte();
  // A choice among `count` (at least 1) alternatives.
  std::size_t choose(std::size_t count) { return byte() % count; }
  bool flag() { return (byte() & 1) != 0; }
  std::int64_t integer();
  // Any double built from eight bytes, infinities and NaNs included.
  double anyDouble();
  // A finite double built from eight bytes; infinities and NaNs become 0.
  double finite();
  // A text of up to 255 bytes, its length given by the first byte: any bytes, so possibly
  // ill-formed UTF-8.
  std::string text();
  // Everything not yet taken.
  std::string_view remainder() const { return rest_; }

 private:
  std::string_view rest_;
};

}  // namespace zumi::fuzz
