// Handing UTF-8 text to ICU: 32-bit lengths, well-formedness, and a UText over the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <unicode/localpointer.h>
#include <unicode/utext.h>

namespace zumi {

// True for texts shorter than 2^31 bytes, which ICU's 32-bit lengths can count. Helpers that
// need such a length return longer texts unchanged.
bool fitsIcuLength(std::string_view text);

// The length as ICU's 32-bit count; only for texts that fit.
std::int32_t icuLength(std::string_view text);

// True for well-formed UTF-8 that fits ICU's length.
bool icuReadable(std::string_view text);

// The text as well-formed UTF-8: each ill-formed sequence becomes U+FFFD, the rest is kept.
// For bytes from the file system or the system (paths, titles, error texts) that go into a
// record, which must be UTF-8.
std::string wellFormedUtf8(std::string_view bytes);

// A UText reading the bytes in place, of any length; native indexes are byte offsets and each
// ill-formed sequence reads as U+FFFD. Null only if ICU cannot open it.
icu::LocalUTextPointer openUtf8(std::string_view text);

}  // namespace zumi
