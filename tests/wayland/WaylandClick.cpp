// wayland-click X Y [--move-only]: moves a virtual pointer of the compositor's seat to the layout
// point (X, Y) of a WIDTH x HEIGHT layout ($ZUMI_LAYOUT, default "1280x720") and clicks the left
// button there. Exit 0 once the compositor has received everything.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

// Connects to the Wayland display, collects the needed globals through the registry listener, then
// drives a virtual pointer made from them. The objects bound during the first roundtrip stay in
// Globals, which main passes to the listener as its data. Each later step ends in a roundtrip, so
// the compositor has processed one step before the next is sent.
struct Globals {
  zwlr_virtual_pointer_manager_v1* manager = nullptr;
  wl_seat* seat = nullptr;
};

// Runs while main waits in its first roundtrip, once per advertised global. With several seats the
// first one advertised is kept.
void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  }
}

// Has nothing to do, yet must exist: libwayland aborts on an event whose listener entry is null.
void globalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistry{global, globalRemove};

// Event times are 32-bit milliseconds, so the cast wraps after about 49.7 days of steady clock;
// only differences between events carry meaning.
std::uint32_t now() {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: wayland-click X Y [--move-only]\n");
    return 2;
  }
  const unsigned x = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
  const unsigned y = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
  // The flag is recognised only as the third argument; anything else there still clicks.
  const bool click = !(argc > 3 && std::string(argv[3]) == "--move-only");
  unsigned width = 1280;
  unsigned height = 720;
  // "1920x1080" replaces both numbers, "1920" only the width, and text that does not start with a
  // number leaves both defaults.
  if (const char* layout = std::getenv("ZUMI_LAYOUT")) {
    std::sscanf(layout, "%ux%u", &width, &height);
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return 1;
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &globals);
  wl_display_roundtrip(display);
  // Only the manager is required: the protocol lets the seat be null when the pointer is created.
  if (globals.manager == nullptr) return 1;
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
  // The compositor adds the device to the seat first; then the pointer moves and clicks.
  wl_display_roundtrip(display);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The position is a fraction of the extents: x 640 of width 1280 is the middle, whatever the
  // output's real size. The frame then marks the events before it as one group.
  zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), x, y, width, height);
  zwlr_virtual_pointer_v1_frame(pointer);
  wl_display_roundtrip(display);
  if (click) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    zwlr_virtual_pointer_v1_button(pointer, now(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    // Press and release go out in separate frames with a pause between them, so the button is held
    // for at least 50 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    zwlr_virtual_pointer_v1_button(pointer, now(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
  // Requests are buffered until flushed, so this sends both destroys before the connection closes.
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
