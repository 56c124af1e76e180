// The windows KWin's script reports, folded into the window layer's plain values.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/WindowLayer.h"

namespace zumi {

// The last list the script sent, with a number of the program's own for each of KWin's window
// ids (UUIDs), kept while the window is listed: a window keeps its number across reports, and a
// number is never given twice.
class KWinWindowTable {
 public:
  // Replaces the table with the script's report: a JSON array of objects with "id", "appId",
  // "pid", "title", "minimized", "active" and "desktop" (from 0; -1 on every desktop). False,
  // and the table as it was, when the report is not such an array; an entry without a string
  // "id" is skipped. True also when nothing changed; `changed` tells.
  bool update(std::string_view report, bool* changed = nullptr);
  // The windows, the active one first, then in the order of the report.
  const LayerWindows& windows() const { return windows_; }
  // KWin's id of the window numbered `window`; absent when it is not listed.
  std::optional<std::string> kwinId(std::uint64_t window) const;
  bool reported() const { return reported_; }

 private:
  LayerWindows windows_;
  std::map<std::string, std::uint64_t> numbers_;  // KWin's id -> the program's number
  std::uint64_t next_ = 1;
  bool reported_ = false;
};

}  // namespace zumi
