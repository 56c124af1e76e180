// A storage directory described by the fuzzer's input, and its creation on disk.
#include "DirectoryPlan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

namespace zumi::fuzz {
namespace {

// Keeps a name well under the 255 bytes Linux allows for a path component. The longest case is a
// backup with a numbered stem: 120 bytes, "~15" and ".json.bak" make 132.
constexpr std::size_t kMaxStem = 120;

// No byte is refused: 'f' has no case of its own and reaches the default like every unlisted byte,
// so any input gives a usable plan.
EntryKind kindOf(char letter) {
  switch (letter) {
    case 'h':
      return EntryKind::hidden;
    case 'u':
      return EntryKind::upperCase;
    case 'b':
      return EntryKind::backup;
    case 'n':
      return EntryKind::bare;
    case 'd':
      return EntryKind::directory;
    case 'l':
      return EntryKind::linkToPrevious;
    case 'x':
      return EntryKind::dangling;
    case 'p':
      return EntryKind::fifo;
    case 'o':
      return EntryKind::linkOutside;
    case 'e':
      return EntryKind::unreadable;
    case 'z':
      return EntryKind::linkDevice;
    case 'y':
      return EntryKind::linkLoop;
    default:
      return EntryKind::record;
  }
}

// Different kinds can arrive at the same name: a hidden entry with stem "a" and a record with stem
// ".a" both become ".a.json". The caller therefore has to compare finished names, not stems.
std::string nameFor(EntryKind kind, const std::string& stem) {
  switch (kind) {
    case EntryKind::hidden:
      return "." + stem + ".json";
    case EntryKind::upperCase:
      return stem + ".JSON";
    case EntryKind::backup:
      return stem + ".json.bak";
    case EntryKind::bare:
      return stem;
    default:
      return stem + ".json";
  }
}

// The stem as a part of one path component of bounded length.
std::string cleanStem(std::string_view raw) {
  std::string stem(raw.substr(0, kMaxStem));
  // A slash would make the name span directories, and a NUL would cut the path short where it is
  // passed on with c_str().
  for (char& c : stem) {
    if (c == '/' || c == '\0') c = '_';
  }
  return stem;
}

bool writeFile(const std::string& path, const std::string& content, mode_t mode) {
  // O_EXCL makes an existing name, even a dangling link, a failure instead of overwriting it or
  // writing through it. The file starts with mode 0600, and the wanted mode follows once the
  // content is in.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::string_view rest = content;
  bool ok = true;
  while (ok && !rest.empty()) {
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    // A write may take only part of the bytes, so the loop goes on with the rest; an error or a
    // count of zero ends it.
    ok = written > 0;
    if (ok) rest.remove_prefix(static_cast<std::size_t>(written));
  }
  // The system call stands before `ok` so that it runs even after a failed write, as does the
  // close below. Unlike the mode given to open, fchmod's is not reduced by the umask.
  ok = ::fchmod(fd, mode) == 0 && ok;
  return ::close(fd) == 0 && ok;
}

}  // namespace

// Cuts one chunk per round. For "dsub\nhi\n--\nlnext" the plan is a directory "sub.json" with
// content "hi", then a link "next.json". Empty chunks are skipped and do not count towards
// kMaxEntries.
std::vector<PlannedEntry> planEntries(std::string_view input) {
  std::vector<PlannedEntry> plan;
  std::set<std::string> names;
  while (plan.size() < kMaxEntries) {
    const auto end = input.find(kChunkSeparator);
    // Without another separator `end` is npos, and the chunk is all that remains.
    const std::string_view chunk = input.substr(0, end);
    if (!chunk.empty()) {
      PlannedEntry entry;
      entry.kind = kindOf(chunk.front());
      const std::string_view body = chunk.substr(1);
      const auto lineEnd = body.find('\n');
      std::string stem = cleanStem(body.substr(0, lineEnd));
      if (lineEnd != std::string_view::npos) entry.content = body.substr(lineEnd + 1);
      // Only a bare name has no suffix to make it valid, so an empty stem, "." and ".." get a
      // prefix: ".." becomes "_..".
      if (entry.kind == EntryKind::bare && (stem.empty() || stem == "." || stem == "..")) {
        stem = "_" + stem;
      }
      entry.name = nameFor(entry.kind, stem);
      // Each name once: a repeated one gets a numbered stem.
      for (int n = 1; names.contains(entry.name); ++n) {
        // The number is added to the original stem, not to the last attempt: three chunks "fa"
        // give "a.json", "a~1.json" and "a~2.json".
        entry.name = nameFor(entry.kind, stem + "~" + std::to_string(n));
      }
      names.insert(entry.name);
      plan.push_back(std::move(entry));
    }
    // This must come before the removal below, where npos plus the separator's size would wrap
    // around to a small number.
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + kChunkSeparator.size());
  }
  return plan;
}

// Follows the plan's order, since a link may refer to the entry before it. The first failure ends
// the work and leaves the entries already made on disk.
bool createEntries(const std::string& directory, const std::string& outside,
                   const std::vector<PlannedEntry>& plan) {
  // A link that comes first has no previous entry and points to this name instead.
  std::string previous = "absent-target.json";
  int outsideFiles = 0;
  for (const PlannedEntry& entry : plan) {
    const std::string path = directory + "/" + entry.name;
    bool ok = true;
    switch (entry.kind) {
      case EntryKind::directory:
        ok = ::mkdir(path.c_str(), 0700) == 0 &&
             writeFile(path + "/inner.json", entry.content, 0600);
        break;
      case EntryKind::linkToPrevious:
        // The target is a bare name, resolved from the link's own directory. It may itself be a
        // link, a directory or a FIFO, so links can form chains.
        ok = ::symlink(previous.c_str(), path.c_str()) == 0;
        break;
      case EntryKind::dangling:
        ok = ::symlink("absent-target.json", path.c_str()) == 0;
        break;
      case EntryKind::fifo:
        ok = ::mkfifo(path.c_str(), 0600) == 0;
        break;
      case EntryKind::linkOutside: {
        // The counter keeps target names distinct, which writeFile needs because it refuses
        // existing files. `outside` should be an absolute path: a relative one would be resolved
        // from the link's directory when the link is followed.
        const std::string target = outside + "/target-" + std::to_string(outsideFiles++) + ".json";
        ok = writeFile(target, entry.content, 0600) && ::symlink(target.c_str(), path.c_str()) == 0;
        break;
      }
      case EntryKind::unreadable:
        ok = writeFile(path, entry.content, 0);
        break;
      case EntryKind::linkDevice:
        ok = ::symlink("/dev/zero", path.c_str()) == 0;
        break;
      case EntryKind::linkLoop:
        ok = ::symlink(entry.name.c_str(), path.c_str()) == 0;
        break;
      default:
        ok = writeFile(path, entry.content, 0600);
        break;
    }
    if (!ok) return false;
    previous = entry.name;
  }
  return true;
}

}  // namespace zumi::fuzz
