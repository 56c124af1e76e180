// What the program learns from a process's /proc entry, parsed from the files' contents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zumi {

struct ProcStat {
  char state = 0;               // R, S, D, Z, X, ...
  std::uint64_t startTime = 0;  // clock ticks after boot; with the pid it names one process
  friend bool operator==(const ProcStat&, const ProcStat&) = default;
};

// The state and start time from /proc/PID/stat; absent when the text is not such a line. The
// command name in parentheses may itself hold spaces and parentheses.
std::optional<ProcStat> parseProcStat(std::string_view text);

// Whether a process in this state has ended: a zombie (Z) or dead (X, x).
bool hasEnded(const ProcStat& stat);

// The process id a /proc entry name stands for; absent for other names ("self", "sys").
std::optional<int> processIdFromName(std::string_view name);

// The id of the process (or thread) created last, the fifth field of /proc/loadavg
// ("0.20 0.18 0.12 1/80 11206"); absent when the text is not such a line. While it stays the
// same, no process has started.
std::optional<int> newestProcessId(std::string_view loadavg);

// The texts of /proc/PID/cmdline or /proc/PID/environ, each ended by a NUL.
std::vector<std::string> nulSeparated(std::string_view bytes);

// A helper process of a multi-process application: an argument after the program name begins
// with "--type=" (renderer, GPU, utility processes).
bool isHelperProcess(const std::vector<std::string>& arguments);

// The application's executable running as a plain Node.js interpreter: ELECTRON_RUN_AS_NODE is
// set to a non-empty value (VS Code's command-line launcher and the processes its extensions
// fork). Such a process is not the application.
bool runsAsNode(const std::vector<std::string>& environment);

// The target of /proc/PID/exe without the " (deleted)" the kernel appends when the file was
// replaced or removed since the process started (as an update does).
std::string withoutDeletedMark(std::string target);

}  // namespace zumi
