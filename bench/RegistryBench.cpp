// The registry reader and the whole tick on 1, 20 and 200 registry files, beside the floor: the
// same files only listed and read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "FakePlatform.h"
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

void BM_ListAndReadFloor(benchmark::State& state) {
  Registry registry(static_cast<int>(state.range(0)));
  Files& files = registry.fp.files;
  for (auto _ : state) {
    std::size_t bytes = 0;
    const std::optional<std::vector<std::string>> names = files.list(registry.fp.storage.path());
    for (const std::string& name : *names) {
      if (std::optional<std::string> content = files.read(registry.fp.storage.file(name))) {
        bytes += content->size();
      }
    }
    benchmark::DoNotOptimize(bytes);
  }
}

void BM_ReadWindows(benchmark::State& state) {
  Registry registry(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(readWindows(registry.fp.files, registry.fp.processes,
                                         registry.fp.storage.path(), registry.fp.clock.nowMs()));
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
BENCHMARK(BM_Tick)->Arg(1)->Arg(20)->Arg(200);

}  // namespace
}  // namespace zumi
