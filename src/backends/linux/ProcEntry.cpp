// Parsing of /proc entries.
#include "backends/linux/ProcEntry.h"

#include <charconv>

namespace zumi {

namespace {

// The fields after the command name: state is the first, start time the twentieth.
constexpr std::size_t kStartTimeField = 19;

// Parses text already read from /proc, without touching the file system itself. Text that does not
// have the expected form gives an absent result rather than a partial one, and numbers must fill
// their whole field. newestProcessId() relies on processIdFromName() for its last field, while
// isHelperProcess() and runsAsNode() expect lists such as nulSeparated() makes.
std::vector<std::string_view> fields(std::string_view text) {
  std::vector<std::string_view> result;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t start = text.find_first_not_of(" \n", position);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find_first_of(" \n", start);
    if (end == std::string_view::npos) end = text.size();
    result.push_back(text.substr(start, end - start));
    position = end;
  }
  return result;
}

}  // namespace

std::optional<ProcStat> parseProcStat(std::string_view text) {
  // The last parenthesis ends the name: in "7 (a) b) S 1" the name is "a) b" and the fields start
  // at S. Splitting from the front would shift them.
  const std::size_t close = text.rfind(')');
  if (close == std::string_view::npos || text.find('(') > close) return std::nullopt;
  const std::vector<std::string_view> rest = fields(text.substr(close + 1));
  // At least 20 fields are needed for index 19 to exist.
  if (rest.size() <= kStartTimeField || rest[0].size() != 1) return std::nullopt;
  ProcStat stat;
  stat.state = rest[0][0];
  const std::string_view start = rest[kStartTimeField];
  const auto [end, error] =
      std::from_chars(start.data(), start.data() + start.size(), stat.startTime);
  if (error != std::errc() || end != start.data() + start.size()) return std::nullopt;
  return stat;
}

bool hasEnded(const ProcStat& stat) {
  return stat.state == 'Z' || stat.state == 'X' || stat.state == 'x';
}

std::optional<int> processIdFromName(std::string_view name) {
  // Refuses "0" and names such as "007", so each id has one spelling. A minus sign passes
  // from_chars and is caught by the test for less than 1; a number too large for int gives an
  // error.
  if (name.empty() || name.front() == '0') return std::nullopt;
  int pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc() || end != name.data() + name.size() || pid < 1) return std::nullopt;
  return pid;
}

std::optional<int> newestProcessId(std::string_view loadavg) {
  std::size_t at = 0;
  // Steps past four spaces, which in "0.20 0.18 0.12 1/80 11206" leaves 11206.
  for (int field = 0; field < 4; ++field) {
    at = loadavg.find(' ', at);
    if (at == std::string_view::npos) return std::nullopt;
    ++at;
  }
  std::string_view last = loadavg.substr(at);
  // The line's newline would otherwise fail the digits-only check.
  if (!last.empty() && last.back() == '\n') last.remove_suffix(1);
  return processIdFromName(last);
}

std::vector<std::string> nulSeparated(std::string_view bytes) {
  std::vector<std::string> texts;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\0');
    texts.emplace_back(bytes.substr(0, end));
    // A last text without its NUL is still kept. Empty texts in the middle are kept as well, so
    // arguments hold their positions, but a closing NUL adds no empty text.
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return texts;
}

bool isHelperProcess(const std::vector<std::string>& arguments) {
  // Starts at 1 because the first text is the program name.
  for (std::size_t index = 1; index < arguments.size(); ++index) {
    if (arguments[index].starts_with("--type=")) return true;
  }
  return false;
}

bool runsAsNode(const std::vector<std::string>& environment) {
  static constexpr std::string_view kName = "ELECTRON_RUN_AS_NODE=";
  for (const std::string& variable : environment) {
    // The longer size demands a value: "ELECTRON_RUN_AS_NODE=" alone does not count.
    if (variable.starts_with(kName) && variable.size() > kName.size()) return true;
  }
  return false;
}

std::string withoutDeletedMark(std::string target) {
  static constexpr std::string_view kMark = " (deleted)";
  // Only a mark at the very end is cut, and only once.
  if (target.ends_with(kMark)) target.resize(target.size() - kMark.size());
  return target;
}

}  // namespace zumi
