// A storage directory described by the fuzzer's input: entries of every kind a directory can hold,
// with names around the registry's naming rule, and their creation on disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zumi::fuzz {

// What one planned entry is on disk. The input picks it with the first byte of a chunk.
enum class EntryKind {
  record,          // 'f': regular file "<stem>.json"
  hidden,          // 'h': regular file ".<stem>.json"
  upperCase,       // 'u': regular file "<stem>.JSON"
  backup,          // 'b': regular file "<stem>.json.bak"
  bare,            // 'n': regular file named exactly "<stem>"
  directory,       // 'd': directory "<stem>.json" holding a file "inner.json" with the content
  linkToPrevious,  // 'l': symbolic link "<stem>.json" to the previous entry (relative)
  dangling,        // 'x': symbolic link "<stem>.json" to a name that does not exist
  fifo,            // 'p': FIFO "<stem>.json" without a writer
  linkOutside,     // 'o': symbolic link "<stem>.json" to a file outside the directory
  unreadable,      // 'e': regular file "<stem>.json" with mode 000
  linkDevice,      // 'z': symbolic link "<stem>.json" to /dev/zero, which never ends
  linkLoop,        // 'y': symbolic link "<stem>.json" to itself
};

struct PlannedEntry {
  EntryKind kind = EntryKind::record;
  std::string name;     // one path component: no "/", no NUL, not "." or "..", unique
  std::string content;  // the file's bytes (unused by links to other entries, FIFOs, devices)
};

// Input format: chunks separated by "\n--\n"; in each chunk the first byte picks the kind (any
// other byte means a record), the bytes up to the first line break are the name's stem, the rest
// is the content. At most kMaxEntries chunks are used.
inline constexpr std::size_t kMaxEntries = 16;
inline constexpr std::string_view kChunkSeparator = "\n--\n";
std::vector<PlannedEntry> planEntries(std::string_view input);

// Creates the entries in `directory` (which exists and is empty); files that links point to
// outside it go into `outside`. Returns false when the system refused one (nothing to check then).
bool createEntries(const std::string& directory, const std::string& outside,
                   const std::vector<PlannedEntry>& plan);

}  // namespace zumi::fuzz
