#!/usr/bin/env bash
# Runs the benchmarks and prints each figure with its ratio to its floor: listing and reading the
# same registry files without decoding them for the reader; that, and writing one file of the
# heartbeat's size by temporary file and rename, for the whole tick. Each figure is the median of five runs, which
# keeps a busy or virtual machine's hiccups out of the ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh bench test
# The benchmarks use the tests' fake platform, so the tests are configured too.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUMI_TESTS=ON -DZUMI_BENCH=ON \
  >/dev/null
cmake --build build-release --target RegistryBench StripBench >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
flags=(--benchmark_format=json --benchmark_min_time=0.2 --benchmark_repetitions=5
  --benchmark_report_aggregates_only=true)
./build-release/bench/RegistryBench "${flags[@]}" >"$out/registry.json"
./build-release/bench/StripBench "${flags[@]}" >"$out/strip.json"
python3 - "$out/registry.json" "$out/strip.json" <<'PY'
import json, sys
rows = []
for path in sys.argv[1:]:
    rows += [r for r in json.load(open(path))["benchmarks"] if r.get("aggregate_name") == "median"]
for r in rows:
    r["name"] = r["run_name"]
byname = {r["name"]: r for r in rows}
context = json.load(open(sys.argv[1]))["context"]
model = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
              if line.startswith("model name")), "?")
print(f"machine: {context['num_cpus']} cores, {model}")
print(f"{'benchmark (median of 5)':32} {'time':>12}  ratio to floor")
for r in rows:
    name = r["name"]
    t = r["real_time"]; unit = r["time_unit"]
    ratio = ""
    floors = {"BM_ReadWindows": "BM_ListAndReadFloor", "BM_Tick": "BM_TickFloor"}
    base, _, count = name.partition("/")
    if base in floors:
        floor = byname.get(floors[base] + "/" + count)
        if floor:
            ratio = f"{t / floor['real_time']:.2f} x"
    print(f"{name:32} {t:10.1f} {unit}  {ratio}")
PY
