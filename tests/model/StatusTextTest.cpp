// Glyphs and sentences of the agent statuses, and the minimisation suffix.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "model/Minimization.h"
#include "model/StatusText.h"

namespace zumi {
namespace {

// Checks the glyph and sentence that state gives for a status word, and the suffix that
// minimizationSuffix gives for a window. The table covers known words and the fallback for other
// text, and a second test pins glyphs by code point.
struct StateCase {
  std::string status;
  std::string glyph;
  std::string text;
};

TEST(State, EveryStatusHasItsGlyphAndSentence) {
  // A glyph alone does not identify a status: none and inactive share the circle, and idle shares
  // its dot with the fallback. The word unknown has its own row and is not the fallback.
  const StateCase cases[] = {
      {"running", "↻", "Агент работает"},
      {"waiting", "◷", "Агент ждёт ответа"},
      {"unknown", "?", "Статус агента недоступен или устарел"},
      {"stopped", "Ⅱ", "Агент остановлен"},
      {"completed", "●", "Выбранная задача завершена"},
      {"idle", "·", "Задача открыта · агент не работает, завершение не подтверждено"},
      {"none", "○", "Задача не выбрана"},
      {"inactive", "○", "Агент не активирован"},
      {"", "·", "Агент не установлен"},
      // Words outside the vocabulary, compared exactly.
      {"RUNNING", "·", "Агент не установлен"},
      {"Running", "·", "Агент не установлен"},
      {"running ", "·", "Агент не установлен"},
      {" waiting", "·", "Агент не установлен"},
      {"busy", "·", "Агент не установлен"},
  };
  for (const StateCase& c : cases) {
    EXPECT_EQ(state(c.status), (StatusText{c.glyph, c.text})) << "status \"" << c.status << '"';
  }
}

TEST(State, GlyphsAreSingleCharacters) {
  EXPECT_EQ(state("stopped").glyph, "\u2161");
  EXPECT_EQ(state("idle").glyph, "\u00b7");
  EXPECT_EQ(state("waiting").glyph, "\u25f7");
  EXPECT_EQ(state("running").glyph, "\u21bb");
  EXPECT_EQ(state("completed").glyph, "\u25cf");
  EXPECT_EQ(state("none").glyph, "\u25cb");
}

TEST(MinimizationSuffix, ThreeStates) {
  EXPECT_EQ(minimizationSuffix(true), " · Окно свёрнуто");
  // No value differs from false: an undetermined state is spelled out, while a known false adds
  // nothing.
  EXPECT_EQ(minimizationSuffix(std::nullopt), " · Свёрнутость не определена");
  EXPECT_EQ(minimizationSuffix(false), "");
}

}  // namespace
}  // namespace zumi
