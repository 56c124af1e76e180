// The tick's sets of live window records: desktop windows and strip windows.
#pragma once

#include <cstdint>
#include <vector>

#include "protocol/Records.h"

namespace zumi {

// The only desktop record version the program reads.
inline constexpr std::int64_t kDesktopProtocol = 1;

// A record with a desktop of protocol 1.
bool isDesktopWindow(const WindowEntry& window);
// A desktop window whose "menuBar" is true.
bool isStripWindow(const WindowEntry& window);

// The desktop windows, in the given order.
std::vector<WindowEntry> desktopWindows(const std::vector<WindowEntry>& windows);
// The strip windows, in the given order.
std::vector<WindowEntry> stripWindows(const std::vector<WindowEntry>& windows);

}  // namespace zumi
