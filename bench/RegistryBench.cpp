// The registry reader and the whole tick on 1, 20 and 200 registry files, beside their floors:
// the same files only listed and read, and for the tick also one file of the heartbeat's size
// written by temporary file and rename, as the tick must.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "FakePlatform.h"
#include "FreshRead.h"
#include "RegistryFiles.h"
#include "app/MenuController.h"
#include "protocol/WindowRegistry.h"

namespace zumi {
namespace {

// A storage directory with `count` live registry files of three projects each, as a catalog
// with `count` open windows writes them, plus the program's own files.
struct Registry {
  explicit Registry(int count) {
    fp.processes.alive.insert(getpid());
    for (int i = 0; i < count; ++i) {
      const std::string id = "window-" + std::to_string(i);
      std::vector<fake::ProjectSpec> projects;
      for (int p = 0; p < 3; ++p) {
        const std::string name = "project-" + std::to_string(i) + "-" + std::to_string(p);
        projects.push_back({"/home/ana/work/" + name, name});
      }
      nlohmann::json record =
          fake::windowRecord(id, getpid(), fp.clock.nowMs(), projects, i == 0, true);
      record["agent"] = fake::agentRecord(i % 2 == 0 ? "running" : "idle");
      fp.storage.write(id + ".json", record.dump());
    }
    fp.storage.write(".menubar-control.json", R"({"enabled":true,"time":0})");
  }
  fake::FakePlatform fp;
};

std::size_t listAndRead(Registry& registry) {
  Files& files = registry.fp.files;
  std::size_t bytes = 0;
  const std::optional<std::vector<std::string>> names = files.list(registry.fp.storage.path());
  for (const std::string& name : *names) {
    if (std::optional<std::string> content = files.read(registry.fp.storage.file(name))) {
      bytes += content->size();
    }
  }
  return bytes;
}

void BM_ListAndReadFloor(benchmark::State& state) {
  Registry registry(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(listAndRead(registry));
}

// The least a tick can do: read the registry and replace a file as large as its heartbeat.
void BM_TickFloor(benchmark::State& state) {
  Registry registry(static_cast<int>(state.range(0)));
  std::size_t heartbeatSize = 0;
  {
    MenuController controller(registry.fp.services(), registry.fp.storage.path(), "/usr/bin/code",
                              -1, false);
    controller.tick();
    heartbeatSize = registry.fp.storage.read(".menubar-heartbeat.json").size();
  }
  // The written file takes the heartbeat's place in the directory.
  std::filesystem::remove(registry.fp.storage.file(".menubar-heartbeat.json"));
  const std::string beat(heartbeatSize, 'x');
  const std::string path = registry.fp.storage.file(".floor");
  const std::string temporary = path + ".tmp";
  for (auto _ : state) {
    benchmark::DoNotOptimize(listAndRead(registry));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, beat.data(), beat.size()) != static_cast<ssize_t>(beat.size()) ||
        ::close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
      state.SkipWithError("cannot write the heartbeat-sized file");
      break;
    }
  }
  state.counters["heartbeat bytes"] = static_cast<double>(heartbeatSize);
}

void BM_ReadWindows(benchmark::State& state) {
  Registry registry(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(fake::freshRead(registry.fp.files, registry.fp.processes,
                                             registry.fp.storage.path(),
                                             registry.fp.clock.nowMs()));
  }
}

void BM_Tick(benchmark::State& state) {
  Registry registry(static_cast<int>(state.range(0)));
  MenuController controller(registry.fp.services(), registry.fp.storage.path(), "/usr/bin/code", -1,
                            false);
  controller.tick();
  for (auto _ : state) {
    controller.tick();
  }
}

BENCHMARK(BM_ListAndReadFloor)->Arg(1)->Arg(20)->Arg(200);
BENCHMARK(BM_ReadWindows)->Arg(1)->Arg(20)->Arg(200);
BENCHMARK(BM_TickFloor)->Arg(1)->Arg(20)->Arg(200);
BENCHMARK(BM_Tick)->Arg(1)->Arg(20)->Arg(200);

}  // namespace
}  // namespace zumi
