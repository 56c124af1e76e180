// Window registry records for stress tests, sealed with a checksum.
#include "StressRecords.h"

#include <cstdio>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zumi::stress {
namespace {

using Json = nlohmann::json;

// FNV-1a over the decoded fields, as hexadecimal text.
std::string checksum(const std::string& id, int pid, double timeMs, const std::string& target,
                     const Json& projects) {
  std::uint64_t hash = 14695981039346656037ull;
  auto add = [&hash](std::string_view text) {
    for (char c : text) {
      // Where char is signed, a byte above 0x7f would otherwise be sign-extended and flip the
      // upper bits of the hash too.
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ull;
    }
    // The byte 0xff never occurs in UTF-8 text, so "ab" then "c" hashes differently from "a" then
    // "bc".
    hash ^= 0xff;  // field separator
    hash *= 1099511628211ull;
  };
  add(id);
  add(std::to_string(pid));
  // The JSON text of a double parses back to the same double, so writer and reader hash the same
  // characters.
  add(Json(timeMs).dump());
  add(target);
  for (const Json& project : projects) {
    add(project.at("folder").get_ref<const std::string&>());
    add(project.at("name").get_ref<const std::string&>());
  }
  // Sixteen hexadecimal digits and the terminating null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Rebuilds the array shape that stressRecord hashed, in the same order, since the checksum depends
// on order. Without a desktop part it is empty.
Json projectsJson(const WindowEntry& entry) {
  Json projects = Json::array();
  if (!entry.desktop) return projects;
  for (const Project& project : entry.desktop->projects) {
    projects.push_back({{"folder", project.folder}, {"name", project.name}});
  }
  return projects;
}

}  // namespace

std::string stressRecord(const std::string& id, int pid, double timeMs, std::uint64_t sequence) {
  Json projects = Json::array();
  const std::string base = "/stress/" + id + "/" + std::to_string(sequence) + "/";
  // Sequence 0 gives one project, 15 gives sixteen and 16 one again. For sequence 10 there are
  // eleven, with 3 * 512 = 1536 bytes of padding.
  for (std::uint64_t k = 0; k <= sequence % 16; ++k) {
    projects.push_back({{"folder", base + std::to_string(k)}, {"name", "p" + std::to_string(k)}});
  }
  const std::string target = "file:///stress/" + id;
  // Has to be computed before the projects are moved into the record below.
  const std::string sum = checksum(id, pid, timeMs, target, projects);
  Json record = {
      {"id", id},
      {"pid", pid},
      {"time", timeMs},
      {"target", target},
      {"agent", {{"status", sum}}},
      {"desktop",
       {{"protocol", 1},
        {"menuBar", true},
        {"labelLength", 4},
        {"focused", false},
        {"agentTime", timeMs},
        {"projects", std::move(projects)}}},
      {"padding", std::string((sequence % 7) * 512, 'x')},
  };
  return record.dump();
}

bool intactStressRecord(const WindowEntry& entry) {
  // Guards the dereferences below; an empty project list is refused because stressRecord writes at
  // least one.
  if (!entry.agent || !entry.desktop || entry.desktop->projects.empty()) return false;
  if (entry.target != "file:///stress/" + entry.id) return false;
  const std::string prefix = "/stress/" + entry.id + "/";
  for (const Project& project : entry.desktop->projects) {
    // With position 0, rfind can match only at the start, making this a prefix test.
    if (project.folder.rfind(prefix, 0) != 0) return false;
  }
  // Hashes the decoded fields again: a project left over from another write carries a different
  // sequence in its folder and changes the sum.
  return entry.agent->status ==
         checksum(entry.id, entry.pid, entry.time, entry.target, projectsJson(entry));
}

}  // namespace zumi::stress
