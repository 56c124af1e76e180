// The glyph and sentence of each agent status word.
#include "model/StatusText.h"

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
  for (const Row& row : kRows) {
    if (row.status == status) return {std::string(row.glyph), std::string(row.text)};
  }
  return {"·", "Агент не установлен"};
}

}  // namespace zumi
