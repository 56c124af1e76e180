// Deterministic mutations of fuzz inputs.
#include "Mutations.h"

#include <array>
#include <string_view>

namespace zumi::fuzz {
namespace {

constexpr std::array<char, 16> kBytes = {'{',  '}',    '[',    ']',    '"',    '\\',   ':',  ',',
                                         '\0', '\xff', '\xc0', '\xed', '\xa0', '\x80', '\n', '-'};

constexpr std::array<std::string_view, 24> kTokens = {
    "\"id\":",
    "\"pid\":",
    "\"time\":",
    "\"target\":",
    "\"desktop\":",
    "\"agent\":",
    "\"projects\":",
    "\"creation\":",
    "\"groups\":",
    "\"children\":",
    "\"enabled\":",
    "null",
    "true",
    "0",
    "-1",
    "1e400",
    "2147483648",
    "9223372036854775808",
    "12.5",
    "\"\\ud800\"",
    "\"\\u0000\"",
    "\n--\n",
    "\xf4\x90\x80\x80",
    "{\"folder\":\"/a\",\"name\":\"a\",\"children\":[]}"};

// A number from 0 to `bound` - 1. A bound of 0 is answered separately, because 0 - 1 would wrap to
// the largest size.
std::size_t below(std::mt19937_64& random, std::size_t bound) {
  return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
}

void mutateOnce(std::string& data, const std::vector<std::string>& inputs,
                std::mt19937_64& random) {
  // May equal the size, meaning the end of the data, which resize, erase, insert and substr all
  // accept. Empty data is therefore no special case for them, while the two cases that change a
  // byte in place must check for it.
  const std::size_t at = below(random, data.size() + 1);
  switch (below(random, 9)) {
    case 0:
      if (!data.empty())
        data[below(random, data.size())] ^= static_cast<char>(1 << below(random, 8));
      break;
    case 1:
      if (!data.empty()) data[below(random, data.size())] = kBytes[below(random, kBytes.size())];
      break;
    case 2:
      data.resize(at);
      break;
    case 3:
      data.erase(at, below(random, 64));
      break;
    case 4: {
      // The slice is a copy, cut short at the end of the data, and can be empty.
      const std::string slice = data.substr(at, below(random, 256));
      data.insert(below(random, data.size() + 1), slice);
      break;
    }
    case 5:
      data.insert(at, kTokens[below(random, kTokens.size())]);
      break;
    case 6: {
      // With depth 2 and objects, data `1` becomes `{"a":{"a":1}}`. At the full 2000 levels,
      // objects add 12000 bytes: five to open each level and one to close it.
      const std::size_t depth = 1 + below(random, 2000);
      const bool objects = below(random, 2) == 0;
      const std::string open = objects ? "{\"a\":" : "[";
      std::string nested;
      for (std::size_t i = 0; i < depth; ++i) nested += open;
      nested += data;
      nested.append(depth, objects ? '}' : ']');
      data = std::move(nested);
      break;
    }
    case 7: {
      const std::string& other = inputs[below(random, inputs.size())];
      data = data.substr(0, at) + other.substr(below(random, other.size() + 1));
      break;
    }
    default:
      data.insert(at, std::string(below(random, 16) + 1, kBytes[below(random, kBytes.size())]));
      break;
  }
  // Applied after every single mutation, so the next one starts from bounded data. The cut may
  // fall inside a token or a UTF-8 sequence.
  if (data.size() > kMaxMutatedSize) data.resize(kMaxMutatedSize);
}

}  // namespace

// `inputs` must not be empty, since index 0 is used even then. Mutations work on a copy and build
// on each other, and all choices are drawn from `random`, so their order decides what a seed
// produces.
std::string mutate(const std::vector<std::string>& inputs, std::mt19937_64& random) {
  std::string data = inputs[below(random, inputs.size())];
  for (std::size_t n = 1 + below(random, 4); n > 0; --n) mutateOnce(data, inputs, random);
  return data;
}

}  // namespace zumi::fuzz
