#!/usr/bin/env bash
# Measures the window against its goals, on a fresh Xvfb server:
#   start-up to the first frame on the screen, and its peak memory, against a bare Qt
#   window of the same size                                                 bench/startup_bench
#   the time from a key press to the changed cells on the screen, against the same bare
#   window (also on the offscreen platform)                                 bench/key_bench
#   CPU and wake-ups idle, paused and at level 7 (9 ms ticks)               bench/play_probe
#   wake-ups and CPU of the program itself, idle and paused, driven by its access keys (xdotool)
# Builds what it needs in Release first. Prints the figures and whether each goal is met;
# exits 0 when everything could be measured, whatever the figures.
#   scripts/bench-ui.sh          (the release preset, in build-bench/)
# FALQUIN_BENCH_REPETITIONS (default 10), FALQUIN_BENCH_SECONDS (default 10, per CPU
# phase) and FALQUIN_BENCH_ROUNDS (default 5 rounds at level 7) change the length of the run.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/display.sh

build_dir=build-bench
repetitions=${FALQUIN_BENCH_REPETITIONS:-10}
seconds=${FALQUIN_BENCH_SECONDS:-10}
rounds=${FALQUIN_BENCH_ROUNDS:-5}

if [ -z "${FALQUIN_BENCH_INSIDE:-}" ]; then
    scripts/setup.sh test
    echo "bench-ui: building the program and its probes in Release in $build_dir/"
    cmake --preset release >/dev/null
    cmake --build --preset release --parallel "$(nproc)" \
        --target falquin startup_bench key_bench play_probe startup_game startup_bare >/dev/null
    FALQUIN_BENCH_INSIDE=1 xvfb_run 1280x1024 "$0"
    exit
fi

bench=$build_dir/bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export XDG_RUNTIME_DIR=$out/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# xvfb_run started the server beside this script, as a child of the same shell.
FALQUIN_XSERVER_PID=$(pgrep -P "$PPID" -x Xvfb || true)
export FALQUIN_XSERVER_PID

echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(uname -r)"
echo

common=(--benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true
        --benchmark_report_aggregates_only=true)
echo "== startup_bench on Xvfb (xcb), $repetitions repetitions, interleaved"
"$bench/startup_bench" "${common[@]}" --benchmark_out="$out/startup.json" --benchmark_out_format=json >/dev/null
echo "== startup_bench with QT_SCALE_FACTOR=2 on both sides, $repetitions repetitions, interleaved"
QT_SCALE_FACTOR=2 "$bench/startup_bench" "${common[@]}" --benchmark_out="$out/startup-scaled.json" \
    --benchmark_out_format=json >/dev/null
echo "== key_bench on Xvfb (xcb), $repetitions repetitions, interleaved"
"$bench/key_bench" "${common[@]}" --benchmark_out="$out/xcb.json" --benchmark_out_format=json >/dev/null
echo "== key_bench on the offscreen platform"
QT_QPA_PLATFORM=offscreen "$bench/key_bench" "${common[@]}" \
    --benchmark_out="$out/offscreen.json" --benchmark_out_format=json >/dev/null

echo "== play_probe: $seconds s idle, $seconds s paused, $rounds rounds of $seconds s at level 7"
"$bench/play_probe" "$seconds" "$rounds" | tee "$out/play.txt"

# The program itself: sampled from /proc while it sits idle, then running, then paused.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
wakeups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
sample() {  # pid label seconds
    local t0 w0
    t0=$(cpu_ticks "$1"); w0=$(wakeups "$1")
    sleep "$3"
    echo "program $2 seconds=$3 cpu_ms=$(( ($(cpu_ticks "$1") - t0) * 1000 / $(getconf CLK_TCK) ))" \
        "wakeups=$(( $(wakeups "$1") - w0 ))"
}
echo "== the program, $seconds s idle and paused"
if command -v xdotool >/dev/null 2>&1; then
    "$build_dir/ui/falquin" 2>/dev/null &
    program=$!
    window=$(falquin_window "$program")
    xdotool windowfocus --sync "$window"
    sleep 1
    sample "$program" idle "$seconds" | tee "$out/program.txt"
    # Start and Pause by their access keys; the pointer stays away from the window, so no
    # tooltip timer runs while measuring.
    xdotool key alt+s
    sample "$program" running 3 | tee -a "$out/program.txt"
    xdotool key alt+p
    sleep 1
    sample "$program" paused "$seconds" | tee -a "$out/program.txt"
    kill "$program"
    wait "$program" 2>/dev/null || true
else
    echo "xdotool is not installed (apt-get install xdotool): the program itself was not measured"
fi

echo
python3 - "$out" <<'EOF'
import json, re, statistics, sys
out = sys.argv[1]

def aggregates(path):
    rows = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") != "aggregate":
            continue
        name = b["run_name"].split("/min_warmup_time")[0]
        name = re.sub(r"/\d+$", "", name)
        rows.setdefault(name, {})[b["aggregate_name"]] = b
    return rows

def show(rows, name, unit):
    a = rows[name]
    cv = a["cv"]["real_time"] * 100 if "cv" in a else float("nan")
    print(f"  {name:32} median {a['median']['real_time']:9.1f} {unit}  "
          f"min {a['min']['real_time']:9.1f}  max {a['max']['real_time']:9.1f}  cv {cv:4.1f}%")
    return a["median"]["real_time"]

def goal(text, value, limit):
    print(f"  {text}: {value:.2f} (goal <= {limit}) {'met' if value <= limit else 'MISSED'}")

xcb = aggregates(f"{out}/xcb.json")
startup = aggregates(f"{out}/startup.json")
print("Start-up to the first frame on the screen (Xvfb)")
game = show(startup, "Startup/game", "ms")
bare = show(startup, "Startup/bare", "ms")
goal("game / bare", game / bare, 1.15)
print("Start-up to the first frame on the screen at QT_SCALE_FACTOR=2, both sides (Xvfb)")
scaled = aggregates(f"{out}/startup-scaled.json")
goal("game / bare, scale asked", show(scaled, "Startup/game", "ms") / show(scaled, "Startup/bare", "ms"), 1.15)
peak = {s: startup[f"Startup/{s}"]["median"]["peak_KiB"] for s in ("game", "bare")}
spread = {s: (startup[f"Startup/{s}"]["min"]["peak_KiB"], startup[f"Startup/{s}"]["max"]["peak_KiB"]) for s in peak}
for s in peak:
    print(f"  peak memory {s:4}: median {peak[s]:8.0f} KiB  min {spread[s][0]:8.0f}  max {spread[s][1]:8.0f}")
goal("peak memory game / bare", peak["game"] / peak["bare"], 1.2)

for platform, rows in (("Xvfb", xcb), ("offscreen", aggregates(f"{out}/offscreen.json"))):
    print(f"Key press to changed cells ({platform})")
    for point in ("handled", "processed", "shown"):
        g = show(rows, f"KeyToScreen/game/{point}", "us")
        b = show(rows, f"KeyToScreen/bare/{point}", "us")
        if point == "shown":
            goal("game / bare, shown", g / b, 1.5)

print("CPU")
def fields(line):
    return dict(kv.split("=", 1) for kv in line.split() if "=" in kv)
phases = {}
for line in open(f"{out}/play.txt"):
    f = fields(line)
    phases.setdefault(f["phase"], []).append(f)
rounds = phases["level7"]
window = sorted(float(r["cpu_pct"]) - 100 * float(r["planner_ms"]) / 1000 / float(r["seconds"]) for r in rounds)
total = sorted(float(r["cpu_pct"]) for r in rounds)
per_tick = sorted(int(r["wakeups"]) / max(1, int(r["ticks"])) for r in rounds)
print(f"  level 7, {len(rounds)} rounds of {rounds[0]['seconds']} s: % of one core median {statistics.median(total):.2f} "
      f"(min {total[0]:.2f}, max {total[-1]:.2f}); wake-ups per tick median {statistics.median(per_tick):.1f}")
for r in rounds:
    print(f"    {r['cpu_pct']}%  ticks {r['ticks']}  figures {r['figures']}  keys {r['keys']}  wake-ups {r['wakeups']}  "
          f"player {r['planner_ms']} ms  resets {r['resets']}  game overs {r['game_overs']}  "
          f"X server {r.get('xserver_cpu_ms', '?')} ms")
goal("level 7, % of one core without the probe's player, median", statistics.median(window), 3)
phases = {name: found[0] for name, found in phases.items()}
# The probe's own timer that ends a phase wakes it once.
for name in ("idle", "paused"):
    f = phases[name]
    print(f"  {name:6} (probe): {f['cpu_ms']} ms CPU, {f['wakeups']} wake-ups in {f['seconds']} s")
    goal(f"{name} wake-ups (probe), besides its own timer", int(f["wakeups"]) - 1, 0)
try:
    for line in open(f"{out}/program.txt"):
        f = fields(line.replace("program ", "phase=", 1))
        print(f"  {f['phase']:7} (program): {f['cpu_ms']} ms CPU, {f['wakeups']} wake-ups in {f['seconds']} s")
        if f["phase"] != "running":
            goal(f"{f['phase']} wake-ups (program)", int(f["wakeups"]), 0)
except FileNotFoundError:
    pass
EOF
