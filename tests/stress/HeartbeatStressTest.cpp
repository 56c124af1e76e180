// The heartbeat under a concurrent reader: the controller rewrites the file over and over, with
// contents of changing size, while another process parses it; the reader must always find one
// whole heartbeat, never a missing file or half of one.
#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BackgroundProcess.h"
#include "app/MenuController.h"
#include "fakes/FakePlatform.h"

namespace zumi::stress {
namespace {

using Json = nlohmann::json;

constexpr std::uint64_t kMinWrites = 2000;

// The folder that request number `n` asks for: its length changes from request to request, and
// a reader can check that the padding belongs to the number.
std::string folderFor(std::uint64_t n) {
  return "/n/" + std::to_string(n) + "/" + std::string((n % 50) * 97, 'x');
}

// One heartbeat as it must be: a JSON object with its 18 keys whose click record is that of one
// request.
bool wholeHeartbeat(const std::string& text) {
  const Json beat = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!beat.is_object() || beat.size() != 18) return false;
  const Json& click = beat["lastClick"];
  if (!click.is_object() || !click.contains("folder") || !click["folder"].is_string()) return false;
  const std::string folder = click["folder"].get<std::string>();
  if (!folder.starts_with("/n/")) return false;
  std::uint64_t n = 0;
  const char* first = folder.data() + 3;
  const char* last = folder.data() + folder.size();
  const auto [end, error] = std::from_chars(first, last, n);
  if (error != std::errc() || end == first) return false;
  return folder == folderFor(n);
}

// The reader process, standing in for the catalog extension: reads and parses until stopped.
int readHeartbeats(const std::string& path, SharedState& shared) {
  while (!shared.stop) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || !wholeHeartbeat(text)) ++shared.failures;
    ++shared.reads;
  }
  return 0;
}

TEST(HeartbeatUnderReader, ReaderAlwaysFindsOneWholeHeartbeat) {
  fake::FakePlatform fp;
  MenuController controller(fp.services(), fp.storage.path(), "/usr/bin/code", -1, false);
  // Each request of another program to open a folder is recorded in the heartbeat's click
  // record, and the heartbeat is written again.
  controller.openRequested(folderFor(0));  // the file exists before the reader starts
  const std::string path = fp.storage.file(".menubar-heartbeat.json");
  BackgroundProcess reader([&](SharedState& shared) { return readHeartbeats(path, shared); });

  std::uint64_t writes = 0;
  const auto deadline = std::chrono::steady_clock::now() + kRaceDeadline;
  while ((writes < kMinWrites || reader.shared().reads < kMinRaceReads) && reader.running() &&
         std::chrono::steady_clock::now() < deadline) {
    fp.clock.advanceSec(0.001);
    controller.openRequested(folderFor(++writes));
  }
  const std::uint64_t reads = reader.shared().reads;
  EXPECT_EQ(reader.finish(), 0);
  EXPECT_GE(reads, kMinRaceReads) << "the reader got stuck";
  EXPECT_EQ(reader.shared().failures, 0u) << "reads that found no file or half a file";
  EXPECT_TRUE(wholeHeartbeat(fp.storage.read(".menubar-heartbeat.json")));
  // Every temporary file went into its rename: none is left behind.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(fp.storage.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{".menubar-heartbeat.json"});
  std::cout << "[ stress   ] " << writes << " requests written, " << reads << " read\n";
}

}  // namespace
}  // namespace zumi::stress
