// Parsing of the simulator's command line.
#include "catalog-sim/Options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <map>

namespace catalogsim {

namespace {

namespace fs = std::filesystem;

// Turns the argument list into an Options value or the first problem found. Two tables built for
// each call map option names to small handlers that write into local variables, and one loop
// drives them. Checks that depend on several options, and the path clean-up, wait until the loop
// is done, so the order of the arguments does not matter to them. The number helper here accepts a
// text only if the whole of it is a number in range, so "5x" and an empty text both fail.
template <typename Number>
bool parseNumber(const std::string& text, Number& out) {
  const char* end = text.data() + text.size();
  auto [last, error] = std::from_chars(text.data(), end, out);
  return !text.empty() && error == std::errc() && last == end;
}

// Works on the text alone: the path need not exist and symbolic links are not resolved. Trailing
// slashes are stripped afterwards because normalising can leave one, as "." in "/work" becomes
// "/work/" and then "/work"; a lone "/" is kept.
std::string absoluteNormal(const std::string& path, const std::string& workingDirectory) {
  fs::path full = fs::path(path).is_absolute() ? fs::path(path) : fs::path(workingDirectory) / path;
  std::string text = full.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// Keeps empty pieces, so "a,,b" gives three parts and an empty text gives one empty part. The
// result is therefore never empty, which fixedStatus() needs for its modulo.
std::vector<std::string> splitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    // For the last piece comma is npos, so the count reaches past the end and substr takes all
    // that remains.
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

}  // namespace

Checked<Options> parseOptions(const std::vector<std::string>& args,
                              const std::string& workingDirectory) {
  Options options;
  std::string root;
  // Tells a focus chosen by the user from the default, since the two are treated differently when
  // there are too few windows.
  bool focusGiven = false;

  using Flag = std::function<void()>;
  // The handlers hold references to locals of this call, so neither table may outlive it.
  const std::map<std::string, Flag> flags = {
      {"--no-control", [&] { options.control = false; }},
      {"--keep-enabled", [&] { options.keepEnabled = true; }},
      {"--pid-per-window", [&] { options.pidPerWindow = true; }},
      {"--print-heartbeat", [&] { options.printHeartbeat = true; }},
      {"--no-menu-bar", [&] { options.menuBar = false; }},
      {"--no-creation", [&] { options.creation = false; }},
      {"--help", [&] { options.help = true; }},
      {"-h", [&] { options.help = true; }},
  };
  // Each takes the next argument; returns false when it is not acceptable.
  using Valued = std::function<bool(const std::string&)>;
  // Builds a handler for a text option that must not be empty. The inner lambda refers to the
  // caller's variable itself, so that variable must live as long as the table.
  auto path = [](std::string& out) -> Valued {
    return [&out](const std::string& v) {
      out = v;
      return !v.empty();
    };
  };
  // A handler may already have changed its option when it returns false. That does no harm,
  // because the loop then gives up and the partly filled options are dropped.
  const std::map<std::string, Valued> valued = {
      {"--storage", path(options.storage)},
      {"--root", path(root)},
      {"--scenario", path(options.scenario)},
      {"--windows",
       [&](const std::string& v) {
         // Zero windows is allowed; a negative number parses but is refused here.
         return parseNumber(v, options.windows) && options.windows >= 0;
       }},
      {"--projects-per-window",
       [&](const std::string& v) {
         return parseNumber(v, options.projectsPerWindow) && options.projectsPerWindow >= 0;
       }},
      {"--seconds",
       [&](const std::string& v) {
         return parseNumber(v, options.seconds) && options.seconds >= 0;
       }},
      {"--focused",
       [&](const std::string& v) {
         focusGiven = true;
         return parseNumber(v, options.focused) && options.focused >= 0;
       }},
      {"--agents",
       [&](const std::string& v) {
         options.agents = splitCommas(v);
         return !v.empty();
       }},
      {"--creation-error",
       [&](const std::string& v) {
         options.creationError = v;
         return !v.empty();
       }},
      {"--label-length", [&](const std::string& v) { return parseNumber(v, options.labelLength); }},
      {"--control-label-length",
       [&](const std::string& v) {
         // Parsed into a local first, because the option stays absent unless a whole number was
         // given.
         std::int64_t length = 0;
         if (!parseNumber(v, length)) return false;
         options.controlLabelLength = length;
         return true;
       }},
  };

  // A repeated option is applied again, so the last value wins.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (auto flag = flags.find(arg); flag != flags.end()) {
      flag->second();
      continue;
    }
    auto option = valued.find(arg);
    if (option == valued.end()) return Checked<Options>::failure("unknown option " + arg);
    if (i + 1 >= args.size()) return Checked<Options>::failure(arg + " needs a value");
    // The next argument is taken as the value whatever it looks like, so "--windows --help" is
    // refused as a bad number and does not show the help.
    const std::string& value = args[++i];
    if (!option->second(value)) {
      return Checked<Options>::failure("unusable value for " + arg + ": \"" + value + "\"");
    }
  }

  // Help needs no storage directory, so it returns before that check and leaves the paths as
  // typed. Arguments that are wrong in themselves have already failed in the loop, even next to
  // --help.
  if (options.help) return Checked<Options>::of(options);
  if (options.storage.empty()) return Checked<Options>::failure("--storage DIR is required");
  // The default focus shrinks to fit: with --windows 0 it becomes min(1, 0) = 0, no focused
  // window. An explicit --focused is left alone and fails the next check if it is too large.
  if (!focusGiven) options.focused = std::min(options.focused, options.windows);
  if (options.focused > options.windows) {
    return Checked<Options>::failure("--focused names window " + std::to_string(options.focused) +
                                     " of " + std::to_string(options.windows));
  }
  options.storage = absoluteNormal(options.storage, workingDirectory);
  // The default root sits beside the storage directory: "/work/store" gives
  // "/work/store/../projects", which normalises to "/work/projects".
  options.root =
      absoluteNormal(root.empty() ? options.storage + "/../projects" : root, workingDirectory);
  return Checked<Options>::of(options);
}

// The defaults, the status cycle and the 5 s and 35 s periods are typed out by hand here, so a
// change to the Options initialisers, kCycle, kAgentPeriodSeconds or kRequestLifetimeMs must be
// repeated in this text.
std::string helpText() {
  // A closing parenthesis directly followed by a double quote would end this raw string early.
  return R"(catalog-sim: a stand-in for the catalog extension of VS Code.

It simulates VS Code windows that write their registry records into a storage directory,
keeps the control file enabled, and answers project creation requests.

usage: catalog-sim --storage DIR [options]

  --storage DIR             storage directory (created if missing); required
  --root DIR                where the project folders are created (default DIR/../projects)
  --windows N               number of windows at start (default 1), ids "win-1", "win-2", ...
  --projects-per-window K   projects in each window (default 1); a window with one project
                            targets its folder, any other a ".code-workspace" file under the root
  --focused I               number of the focused window (default 1; 0: none)
  --agents S1,S2,...        fixed agent status of window 1, 2, ... (repeated when shorter);
                            "-" gives a window no agent; without it the statuses cycle through
                            running, waiting, completed, idle, stopped, none, inactive (5 s each)
  --label-length L          "labelLength" each window asks for (default 4)
  --no-menu-bar             windows write "menuBar": false
  --no-creation             windows offer no creation record
  --creation-error TEXT     answer every creation request with this error instead of creating
  --no-control              do not write the control file at start
  --control-label-length L  write "labelLength" L into the control file
  --keep-enabled            rewrite the enabled control file every second (ignores the
                            application's own quit command)
  --pid-per-window          give each window its own child process as "pid", living exactly as
                            long as the window (default: every window uses this process's pid)
  --scenario FILE           apply timed events from a JSON file (see below)
  --seconds S               stop after S seconds (default: run until SIGTERM or SIGINT)
  --print-heartbeat         print a summary of the application's heartbeat every second
  --help                    show this text

Registry files are rewritten atomically every 2 s. On exit the simulator removes its registry
files and the creation results it wrote; the control file and the heartbeat stay.

Creation: each live window answers ".menubar-create-<id>.json" once per request "id" by making
the folder "name" inside "parent" (one level, never recursive), opening a new focused window on
it, and writing "<request file>.result" with {"id", "folder"} or {"id", "error"}. Requests older
than 35 s are not answered.

Scenario file: {"events": [{"at": SECONDS, "do": KIND, ...}, ...]}, events applied in order of
"at" (seconds since start). Kinds and their keys:
  "agent"          "window", "status" (text, or null for no agent), optional "folder"
  "freeze-agent"   "window": its "agentTime" stops advancing
  "focus"          "window" (null or missing: no window is focused)
  "add-window"     "projects": [names], optional "window" id, "focused", "target"
  "remove-window"  "window": closes it (file removed, child process ended)
  "crash-window"   "window": its child process ends (with --pid-per-window) and its file is
                   left behind, no longer refreshed
  "stale"          "window": stop refreshing its file;  "refresh": start again
  "add-project"    "window", "name";  "remove-project": "window", "name"
  "control"        "enabled" (true/false), optional "labelLength"; stops --keep-enabled
  "quit"           end the simulator
)";
}

}  // namespace catalogsim
