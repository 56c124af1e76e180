// The glyph and sentence of each agent status word.
#include "model/StatusText.h"

#include <algorithm>
#include <array>

namespace zumi {

StatusText state(std::string_view status) {
  struct Row {
    std::string_view status;
    std::string_view glyph;
    std::string_view text;
  };
  static constexpr std::array<Row, 9> kRows{{
      {"running", "↻", "Агент работает"},
      {"waiting", "◷", "Агент ждёт ответа"},
      {"unknown", "?", "Статус агента недоступен или устарел"},
      {"stopped", "Ⅱ", "Агент остановлен"},
      {"completed", "●", "Выбранная задача завершена"},
      {"idle", "·", "Задача открыта · агент не работает, завершение не подтверждено"},
      {"none", "○", "Задача не выбрана"},
      {"inactive", "○", "Агент не активирован"},
      {"", "·", "Агент не установлен"},
  }};
  // A word outside the vocabulary reads as no agent at all, the last row.
  const auto found = std::ranges::find(kRows, status, &Row::status);
  const Row& row = found != kRows.end() ? *found : kRows.back();
  return {std::string(row.glyph), std::string(row.text)};
}

}  // namespace zumi
