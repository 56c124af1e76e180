// Summarising the heartbeat file.
#include "catalog-sim/HeartbeatSummary.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace catalogsim {

// Condenses the heartbeat JSON into one line, putting "?" where a key is missing so that an
// incomplete file still gives a summary.
std::string heartbeatSummary(const std::optional<std::string>& bytes, double now) {
  if (!bytes) return "heartbeat: none";
  const nlohmann::json heartbeat = nlohmann::json::parse(*bytes, nullptr, false);
  if (heartbeat.is_discarded() || !heartbeat.is_object()) return "heartbeat: unreadable";

  // Values are printed as JSON, so a text keeps its quotes and a list its brackets.
  auto value = [&](const char* key) {
    auto it = heartbeat.find(key);
    return it == heartbeat.end() ? std::string("?") : it->dump();
  };
  std::string age = "?";
  if (auto time = heartbeat.find("time"); time != heartbeat.end() && time->is_number()) {
    char text[32];
    // Milliseconds become seconds: now 5000 and time 2500 give "2.5". The age is negative if the
    // heartbeat is dated after now.
    std::snprintf(text, sizeof text, "%.1f", (now - time->get<double>()) / 1000.0);
    age = text;
  }
  return "heartbeat: pid " + value("pid") + ", " + age + " s old, standalone " +
         value("standalone") + ", windows " + value("connectedWindows") + ", projects " +
         value("projects") + ", title " + value("buttonTitle") + ", launching " +
         value("launching");
}

}  // namespace catalogsim
