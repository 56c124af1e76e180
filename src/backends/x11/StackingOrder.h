// The order of the windows the window manager manages.
#pragma once

#include <cstdint>
#include <vector>

namespace zumi {

// The managed windows in `clientList` ordered by `stacking` (_NET_CLIENT_LIST_STACKING, bottom
// to top), the top first; those the stacking list lacks follow in their client-list order. The
// two lists are not updated at the same moment, and a window belongs to the desktop only while
// the client list holds it.
std::vector<std::uint32_t> topFirst(const std::vector<std::uint32_t>& clientList,
                                    const std::vector<std::uint32_t>& stacking);

}  // namespace zumi
