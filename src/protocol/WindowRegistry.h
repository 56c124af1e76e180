// The window registry reader and the control file: reading the live window records, reading and
// encoding the control file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Processes.h"
#include "protocol/Records.h"
#include "protocol/RegistryCache.h"

namespace zumi {

// A registry record counts while now - time lies in [0, kFreshnessMs).
inline constexpr double kFreshnessMs = 30000;

// What one read of the registry takes in: no file over kMaxRecordBytes (a record is about a
// kilobyte, one with a catalog of thousands of groups a few hundred), and kReadBudgetBytes in all.
// Files up to kMaxCachedBytes are read first, larger ones with what is left; one left over is
// read first at the next read and meanwhile keeps the answer its bytes gave at the last.
inline constexpr std::size_t kMaxRecordBytes = 1024 * 1024;
inline constexpr std::size_t kReadBudgetBytes = 4 * 1024 * 1024;

// Whether a listed name can be a window registry file: it does not begin with "." and its path
// extension is exactly "json".
bool isRegistryName(const std::string& name);

// The live window records of `storage` in listing order: registry files that read, decode, have
// a pid of at least 1, are fresh at `clock`'s time once every file is read (a record written
// while the directory was being read is not dated in the future) and whose process is alive.
// Every file is read, within the budget above; only those whose bytes differ from the ones
// `cache` kept are decoded, and `cache` then holds this read's files (those small enough to
// keep). A new cache gives a fresh read. Never fails; changes nothing in the directory.
std::vector<WindowEntry> readWindows(Files& files, Processes& processes, const std::string& storage,
                                     const Clock& clock, RegistryCache& cache);

// The control file of `storage`; absent when it is missing, unreadable or does not decode.
std::optional<Control> readControl(Files& files, const std::string& storage);

// The control file that the quit command writes: "enabled" false, "labelLength", "time".
std::string encodeControl(std::int64_t labelLength, double nowMs);

}  // namespace zumi
