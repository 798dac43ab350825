"""Where the desktop program's memory goes on each platform: its peak resident memory
(VmHWM) a few seconds after its window shows, on X11 (Xvfb and openbox), under a headless
weston and under a headless sway, and the mappings that hold most of it.
    FALQUIN_PAINTED=... PYTHONPATH=tests/support:tests/system \\
        /usr/bin/python3 bench/desktop/memory.py build-bench/ui/falquin [RUNS]
The system tests' own desktops are used (tests/system/desktop.py, wayland.py)."""

import collections
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import desktop
import wayland

SETTLE = 3.0  # seconds from the start to the reading, the window shown and idle


def peak_and_maps(pid):
    """VmHWM in KiB and the resident KiB of each mapped file (anonymous memory as one)."""
    with open(f"/proc/{pid}/status") as status:
        peak = int(re.search(r"VmHWM:\s+(\d+)", status.read()).group(1))
    resident, name = collections.Counter(), None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            if re.match(r"[0-9a-f]+-[0-9a-f]+ ", line):
                fields = line.split()
                name = fields[5] if len(fields) > 5 and not fields[5].startswith("[stack") else "[anonymous]"
                if name.startswith("[") and name != "[heap]":
                    name = "[anonymous]"
            elif line.startswith("Rss:"):
                resident[os.path.basename(name)] += int(line.split()[1])
    return peak, resident


def on_x11(program):
    with desktop.Desktop("openbox") as d:
        game = d.start(program)
        d.window("Falquin")
        time.sleep(SETTLE)
        return peak_and_maps(game.pid)


def on_wayland(program, compositor, extra=None):
    work = tempfile.mkdtemp(prefix="falquin-memory-")
    runtime, home = os.path.join(work, "runtime"), os.path.join(work, "home")
    for folder in (runtime, home):
        os.makedirs(folder, mode=0o700)
    base = {key: value for key, value in os.environ.items()
            if not key.startswith(("QT_", "WAYLAND", "XDG_", "DISPLAY"))}
    base.update(XDG_RUNTIME_DIR=runtime, HOME=home,
                DBUS_SESSION_BUS_ADDRESS=f"unix:path={work}/no-bus")
    processes = []
    try:
        display = compositor.start(work, base, processes)
        game = subprocess.Popen([program], env=dict(base, WAYLAND_DISPLAY=display, **(extra or {})),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(game)
        time.sleep(SETTLE)
        return peak_and_maps(game.pid)
    finally:
        for process in reversed(processes):
            process.terminate()
            process.wait(10)
        shutil.rmtree(work, ignore_errors=True)


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    platforms = [
        ("X11, openbox", lambda: on_x11(program)),
        ("weston", lambda: on_wayland(program, wayland.Weston())),
        ("sway", lambda: on_wayland(program, wayland.Sway())),
        ("sway, QT_WAYLAND_DISABLE_WINDOWDECORATION=1",
         lambda: on_wayland(program, wayland.Sway(), {"QT_WAYLAND_DISABLE_WINDOWDECORATION": "1"})),
    ]
    for name, measure in platforms:
        readings = [measure() for _ in range(runs)]
        peaks = [peak for peak, _ in readings]
        print(f"{name}: peak memory median {statistics.median(peaks) / 1024:.1f} MiB "
              f"(min {min(peaks) / 1024:.1f}, max {max(peaks) / 1024:.1f}, {runs} runs)")
        for mapping, kib in readings[-1][1].most_common(8):
            print(f"    {kib / 1024:6.1f} MiB  {mapping}")


main()
