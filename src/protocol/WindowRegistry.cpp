// The window registry reader and the control file.
#include "protocol/WindowRegistry.h"

#include <algorithm>
#include <deque>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "protocol/Decode.h"
#include "protocol/StorageFiles.h"

namespace zumi {

bool isRegistryName(const std::string& name) {
  if (name.empty() || name.front() == '.') return false;
  // The path extension is what follows the last dot; a name without a dot has none.
  const auto dot = name.rfind('.');
  return dot != std::string::npos && name.compare(dot + 1, std::string::npos, "json") == 0;
}

namespace {

// The record `bytes` decode to, remembered for `name` in `read`, which takes over what `cache`
// kept for it; a file too large to keep is decoded into a new element of `uncached`.
const std::optional<WindowEntry>& decodedEntry(const std::string& name, std::string bytes,
                                               RegistryCache& cache, RegistryCache& read,
                                               std::deque<std::optional<WindowEntry>>& uncached) {
  if (bytes.size() > kMaxCachedBytes) return uncached.emplace_back(decodeWindowEntry(bytes));
  auto kept = cache.files.extract(name);
  RegistryCache::Decoded& decoded =
      kept ? read.files.insert(std::move(kept)).position->second : read.files[name];
  return decoded(decodeWindowEntry, std::move(bytes));
}

}  // namespace

std::vector<WindowEntry> readWindows(Files& files, Processes& processes, const std::string& storage,
                                     const Clock& clock, RegistryCache& cache) {
  std::vector<WindowEntry> windows;
  RegistryCache read;  // this read's files, which take the cache's place
  const auto listed = files.list(storage);
  if (!listed) {
    cache = std::move(read);
    return windows;
  }
  std::vector<std::string> names;
  for (const std::string& name : *listed) {
    if (isRegistryName(name)) names.push_back(name);
  }

  // Each file's answer, by its place in the listing; absent: it did not read.
  std::vector<const std::optional<WindowEntry>*> answers(names.size(), nullptr);
  std::deque<std::optional<WindowEntry>> uncached;
  std::size_t left = kReadBudgetBytes;
  // Reads and decodes file `index` if it holds at most `limit` bytes and the budget allows.
  const auto take = [&](std::size_t index, std::size_t limit) {
    auto bytes = files.readAtMost(pathIn(storage, names[index]), std::min(limit, left));
    if (!bytes) return false;  // directories and FIFOs do not read either
    left -= bytes->size();
    answers[index] = &decodedEntry(names[index], std::move(*bytes), cache, read, uncached);
    return true;
  };
  std::vector<std::size_t> larger;
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (!take(index, kMaxCachedBytes)) larger.push_back(index);
  }
  // Larger files with what is left: those the last read left over first, in the order it left
  // them, so that each is read in turn.
  std::unordered_map<std::string_view, std::size_t> turn;
  for (const std::string& name : cache.deferred) turn.emplace(name, turn.size());
  const auto waited = [&](std::size_t index) {
    const auto found = turn.find(names[index]);
    return found != turn.end() ? found->second : turn.size();
  };
  std::stable_sort(larger.begin(), larger.end(),
                   [&](std::size_t a, std::size_t b) { return waited(a) < waited(b); });
  for (const std::size_t index : larger) {
    if (take(index, kMaxRecordBytes) || left >= kMaxRecordBytes) continue;
    // Perhaps refused only for the budget: next time it goes first, and meanwhile the answer
    // of its last bytes holds.
    read.deferred.push_back(names[index]);
    if (auto kept = cache.files.extract(names[index])) {
      answers[index] = read.files.insert(std::move(kept)).position->second.kept();
    }
  }

  // A record written while the files were read is dated before this.
  const double nowMs = clock.nowMs();
  for (const std::optional<WindowEntry>* answer : answers) {
    if (answer == nullptr || !answer->has_value()) continue;
    const WindowEntry& entry = **answer;
    if (entry.pid < 1) continue;  // before the liveness check: kill(0 or -n, 0) means groups
    const double age = nowMs - entry.time;
    if (!(age >= 0 && age < kFreshnessMs)) continue;
    if (!processes.isAlive(entry.pid)) continue;
    windows.push_back(entry);
  }
  cache = std::move(read);
  return windows;
}

std::optional<Control> readControl(Files& files, const std::string& storage) {
  auto bytes = files.read(pathIn(storage, kControlFile));
  if (!bytes) return std::nullopt;
  return decodeControl(*bytes);
}

std::string encodeControl(std::int64_t labelLength, double nowMs) {
  nlohmann::json control = nlohmann::json::object();
  control["enabled"] = false;
  control["labelLength"] = labelLength;
  control["time"] = nowMs;
  return control.dump();
}

}  // namespace zumi
