// Short labels, the strip's layout and the spinner step on 1, 10 and 100 items.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "FakePlatform.h"
#include "RegistryFiles.h"
#include "app/MenuController.h"
#include "model/ShortLabels.h"
#include "strip/StripLayout.h"

namespace zumi {
namespace {

// Names and folders carry the index, so no two items are alike. A count of 3 gives catalog-0
// (running, focused), service-1 (idle) and service-2 (running). Item 0 is running, so even a run
// with one item has something running in it.
std::vector<Item> itemsOf(int count) {
  std::vector<Item> items;
  for (int i = 0; i < count; ++i) {
    const std::string name = (i % 3 == 0 ? "catalog-" : "service-") + std::to_string(i);
    items.push_back(Item{"/home/ana/work/" + name, name, "file:///home/ana/work/" + name,
                         i % 2 == 0 ? "running" : "idle", i == 0, std::nullopt});
  }
  return items;
}

void BM_ShortLabels(benchmark::State& state) {
  const std::vector<Item> items = itemsOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(shortLabels(items, 4));
}

void BM_LayoutStrip(benchmark::State& state) {
  const std::vector<Item> items = itemsOf(static_cast<int>(state.range(0)));
  // The labels are made once, before the loop, so their cost stays out of the layout's time.
  const LabelMap labels = shortLabels(items, 4);
  fake::FakeTextMeasure measure;
  for (auto _ : state) {
    benchmark::DoNotOptimize(layoutStrip(items, labels, measure, 1135, false, 0));
  }
}

// The whole render and the animation step, on the fake platform, with the items registered as
// one window each and shown by a tick.
struct Strip {
  explicit Strip(int count) {
    // The records written below carry this process's own pid, so the fake process table has to
    // list it as alive.
    fp.processes.alive.insert(getpid());
    const std::vector<Item> items = itemsOf(count);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string id = "w" + std::to_string(i);
      nlohmann::json record = fake::windowRecord(
          id, getpid(), fp.clock.nowMs(), {{items[i].folder, items[i].name}}, items[i].focused);
      record["agent"] = fake::agentRecord(items[i].status);
      fp.storage.write(id + ".json", record.dump());
    }
    // The tick comes after all records are written, so that a benchmark starts with them on disk
    // and one tick done.
    controller.tick();
  }
  fake::FakePlatform fp;
  // Declared after `fp` because it is built from `fp`'s services and storage path: members are
  // constructed in declaration order and destroyed in reverse, so the platform also outlives the
  // controller.
  MenuController controller{fp.services(), fp.storage.path(), "/usr/bin/code", -1, true};
};

// Writing the records and the first tick happen in the constructor of `Strip`, outside the timed
// loop.
void BM_Render(benchmark::State& state) {
  Strip strip(static_cast<int>(state.range(0)));
  for (auto _ : state) strip.controller.render();
}

void BM_AnimateIcons(benchmark::State& state) {
  Strip strip(static_cast<int>(state.range(0)));
  for (auto _ : state) strip.controller.animateIcons();
}

BENCHMARK(BM_ShortLabels)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_LayoutStrip)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Render)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_AnimateIcons)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
}  // namespace zumi
