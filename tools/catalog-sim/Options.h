// The simulator's command line: its options and their parsing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog-sim/Checked.h"

namespace catalogsim {

struct Options {
  std::string storage;  // absolute, normalised
  std::string root;     // where project folders are created; absolute, normalised
  int windows = 1;
  int projectsPerWindow = 1;
  std::string scenario;                      // empty: no scenario
  double seconds = 0;                        // 0: run until a signal or a scenario "quit"
  int focused = 1;                           // 1-based number of the focused window, 0: none
  std::vector<std::string> agents;           // fixed statuses by window number; empty: cycle
  std::optional<std::string> creationError;  // answer every creation request with this error
  bool control = true;
  bool keepEnabled = false;
  std::int64_t labelLength = 4;
  std::optional<std::int64_t> controlLabelLength;
  bool pidPerWindow = false;
  bool printHeartbeat = false;
  bool menuBar = true;
  bool creation = true;
  bool help = false;
};

// Parses the arguments after the program name. The working directory makes a relative
// storage or root path absolute.
Checked<Options> parseOptions(const std::vector<std::string>& args,
                              const std::string& workingDirectory);

// The text printed by --help.
std::string helpText();

}  // namespace catalogsim
