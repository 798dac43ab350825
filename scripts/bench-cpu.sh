#!/usr/bin/env bash
# The window's CPU at level 7 against its floor, side by side on one fresh Xvfb server:
# a bare Qt window that ticks every 9 ms and repaints eight cells a tick (bench/bare_probe)
# is measured before and after each level-7 round of the game's window (bench/play_probe),
# so that both see the same machine at the same time. Prints each round's figures and the
# game's CPU over the mean of the floors either side of it, the probe's own player left
# out; exits 0 when everything could be measured, whatever the figures.
#   scripts/bench-cpu.sh         (the release preset, in build-bench/)
# FALQUIN_BENCH_SECONDS (default 10, per measurement) and FALQUIN_BENCH_ROUNDS (default 3)
# change the length of the run.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/display.sh

build_dir=build-bench
seconds=${FALQUIN_BENCH_SECONDS:-10}
rounds=${FALQUIN_BENCH_ROUNDS:-3}

if [ -z "${FALQUIN_BENCH_INSIDE:-}" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
        --target play_probe bare_probe >/dev/null
    FALQUIN_BENCH_INSIDE=1 xvfb_run 1280x1024 "$0"
    exit
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export XDG_RUNTIME_DIR=$out/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(uname -r)"
echo "== $rounds rounds of $seconds s at level 7, each between two $seconds s floors"
floor() { "$build_dir/bench/bare_probe" "$seconds" | tee -a "$out/cpu.txt"; }
floor
for _ in $(seq "$rounds"); do
    "$build_dir/bench/play_probe" "$seconds" 1 | grep '^phase=level7' | tee -a "$out/cpu.txt"
    floor
done

python3 - "$out/cpu.txt" <<'PY'
import statistics, sys

rows = [dict(kv.split('=', 1) for kv in line.split() if '=' in kv) for line in open(sys.argv[1])]
floors = [float(r['cpu_pct']) for r in rows if r['phase'] == 'bare']
games = [float(r['cpu_pct']) - 100 * float(r['planner_ms']) / 1000 / float(r['seconds'])
         for r in rows if r['phase'] == 'level7']
ratios = []
for i, game in enumerate(games):
    floor = (floors[i] + floors[i + 1]) / 2
    ratios.append(game / floor)
    print(f'  round {i + 1}: game {game:.2f} % of one core (its player left out), '
          f'floor {floors[i]:.2f} before and {floors[i + 1]:.2f} after: {game / floor:.2f} x')
median = statistics.median(ratios)
print(f'  game / floor, median of {len(ratios)}: {median:.2f} (min {min(ratios):.2f}, max {max(ratios):.2f}) '
      f"(goal <= 1.3) {'met' if median <= 1.3 else 'MISSED'}")
PY
