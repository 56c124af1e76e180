// The window registry reader and the control file.
#include "protocol/WindowRegistry.h"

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

// The record `bytes` decode to: the one `cache` kept when they are the bytes it kept for `name`.
// The answer moves into `read` for the next call, unless the file is too large to keep; then it
// is decoded into `uncached`.
const std::optional<WindowEntry>& decodedEntry(const std::string& name, std::string bytes,
                                               RegistryCache& cache, RegistryCache& read,
                                               std::optional<WindowEntry>& uncached) {
  if (auto kept = cache.files.find(name);
      kept != cache.files.end() && kept->second.bytes == bytes) {
    return read.files.emplace(name, std::move(kept->second)).first->second.entry;
  }
  if (bytes.size() > kMaxCachedBytes) return uncached = decodeWindowEntry(bytes);
  std::optional<WindowEntry> entry = decodeWindowEntry(bytes);
  return read.files.emplace(name, RegistryCache::Decoded{std::move(bytes), std::move(entry)})
      .first->second.entry;
}

}  // namespace

std::vector<WindowEntry> readWindows(Files& files, Processes& processes, const std::string& storage,
                                     double nowMs) {
  RegistryCache cache;
  return readWindows(files, processes, storage, nowMs, cache);
}

std::vector<WindowEntry> readWindows(Files& files, Processes& processes, const std::string& storage,
                                     double nowMs, RegistryCache& cache) {
  std::vector<WindowEntry> windows;
  RegistryCache read;  // this read's files, which take the cache's place
  const auto names = files.list(storage);
  if (!names) {
    cache = std::move(read);
    return windows;
  }
  for (const std::string& name : *names) {
    if (!isRegistryName(name)) continue;
    auto bytes = files.read(pathIn(storage, name));  // directories and FIFOs do not read
    if (!bytes) continue;
    std::optional<WindowEntry> uncached;
    const std::optional<WindowEntry>& entry =
        decodedEntry(name, std::move(*bytes), cache, read, uncached);
    if (!entry) continue;
    if (entry->pid < 1) continue;  // before the liveness check: kill(0 or -n, 0) means groups
    const double age = nowMs - entry->time;
    if (!(age >= 0 && age < kFreshnessMs)) continue;
    if (!processes.isAlive(entry->pid)) continue;
    windows.push_back(*entry);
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
