#!/usr/bin/env bash
# Runs the benchmarks and prints each figure with its ratio to the floor (listing and reading
# the same registry files without decoding them).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUMI_BENCH=ON >/dev/null
cmake --build build-release --target RegistryBench StripBench >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
./build-release/bench/RegistryBench --benchmark_format=json --benchmark_min_time=0.3 >"$out/registry.json"
./build-release/bench/StripBench --benchmark_format=json --benchmark_min_time=0.3 >"$out/strip.json"
python3 - "$out/registry.json" "$out/strip.json" <<'PY'
import json, sys
rows = []
for path in sys.argv[1:]:
    rows += json.load(open(path))["benchmarks"]
byname = {r["name"]: r for r in rows}
print(f"machine: {json.load(open(sys.argv[1]))['context'].get('host_name','?')}, "
      f"{json.load(open(sys.argv[1]))['context']['num_cpus']} cpus")
print(f"{'benchmark':32} {'time':>12}  ratio to floor")
for r in rows:
    name = r["name"]
    t = r["real_time"]; unit = r["time_unit"]
    ratio = ""
    if name.startswith(("BM_ReadWindows/", "BM_Tick/")):
        floor = byname.get("BM_ListAndReadFloor/" + name.split("/")[1])
        if floor:
            ratio = f"{t / floor['real_time']:.2f} x"
    print(f"{name:32} {t:10.1f} {unit}  {ratio}")
PY
