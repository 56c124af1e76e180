// The remembered answer: computed once for equal inputs, afresh whenever an input differs.
#include "protocol/LastAnswer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zumi {
namespace {

// Runs a memo that holds a single answer together with the inputs that gave it, and checks when it
// calls the function again and what it hands out. A flag set inside the function shows whether it
// ran.
TEST(LastAnswer, ComputesAgainExactlyWhenAnInputDiffers) {
  struct Call {
    std::vector<std::string> words;
    int times;
    std::size_t answer;
    bool computed;
  };
  // The answer is the word count times `times`, so two words and 3 give 6. Rows depend on the ones
  // before them: `{"a", "b"}` with 2 is computed again after other inputs came between. The last
  // pair shows that an answer of 0 is kept as well.
  const Call calls[] = {
      {{"a", "b"}, 2, 4, true}, {{"a", "b"}, 2, 4, false},  // same inputs: kept
      {{"a", "c"}, 2, 4, true}, {{"a", "c"}, 3, 6, true},   // either input changes
      {{"a", "b"}, 2, 4, true},                             // only the last call is kept
      {{}, 2, 0, true},         {{}, 2, 0, false},
  };
  LastAnswer<std::size_t, std::vector<std::string>, int> memo;
  for (const Call& call : calls) {
    bool computed = false;
    const std::size_t answer = memo(
        [&](const std::vector<std::string>& words, int times) {
          computed = true;
          return words.size() * static_cast<std::size_t>(times);
        },
        call.words, call.times);
    EXPECT_EQ(answer, call.answer);
    EXPECT_EQ(computed, call.computed);
  }
}

TEST(LastAnswer, KeptIsTheLastAnswerWhateverItsInputs) {
  LastAnswer<std::string, std::string> memo;
  EXPECT_EQ(memo.kept(), nullptr);
  const auto upper = [](const std::string& text) {
    std::string result = text;
    for (char& c : result) c = static_cast<char>(c - 'a' + 'A');
    return result;
  };
  const std::string& answer = memo(upper, std::string("ab"));
  ASSERT_NE(memo.kept(), nullptr);
  // The call returns a reference to the memo's own stored answer, not to a copy.
  EXPECT_EQ(memo.kept(), &answer);
  memo(upper, std::string("cd"));
  EXPECT_EQ(*memo.kept(), "CD");
}

}  // namespace
}  // namespace zumi
