#!/usr/bin/env bash
# Plays a short game with the real program on a virtual display, under strace, and
# checks that it changes no file and talks to nothing but that display.
#   quiet.sh FALQUIN
# Exits 77 (skipped) when strace, Xvfb or xdotool is missing.
#
# What is checked, over every process and thread (strace -ff):
#   - no open, openat, openat2 or creat that could write: O_WRONLY, O_RDWR, O_CREAT,
#     O_TRUNC, O_APPEND or O_TMPFILE;
#   - no rename, unlink, rmdir, mkdir, link, symlink, truncate, mknod, chmod, chown,
#     utime or xattr change;
#   - no socket but AF_UNIX (so no AF_INET, AF_INET6 or AF_NETLINK either: nothing
#     in the game or in the toolkit needs one) and no bind, listen or accept;
#   - every connect goes to the X display's socket, /tmp/.X11-unix/X<n> or its
#     abstract twin @/tmp/.X11-unix/X<n>;
#   - no datagram sent to an address;
#   - no other program run.
# A call counts when it is attempted, whatever it returns. The trace must also show the
# program started once and connected to the display, so a trace that missed the game
# cannot pass. Once the game has ended, no process of the trace may still run and HOME
# must be as empty as it was made.
#
# Then, where a session bus runs (one this test starts, with at-spi2-core's launcher for
# the screen reader bus), the game still registers with the screen reader bus: its
# process holds a connection there.
#
# What is allowed, all of it the toolkit's, none of it the game's:
#   - /dev/null opened for reading and writing;
#   - XDG_RUNTIME_DIR, a fresh 0700 folder made here: Qt makes sure at start-up that
#     it exists (a mkdir that finds it there) and would mend its mode;
#   - fontconfig's font caches, the folders its configuration names: the system's
#     /var/cache/fontconfig (written only by root), and HOME/.cache/fontconfig and
#     HOME/.fontconfig in a fresh HOME made here. fontconfig brings a cache up to
#     date when a font folder has changed since it was written; caches that font
#     packages leave are current, so normally nothing is written;
#   - nothing else: DBUS_SESSION_BUS_ADDRESS is not set and there is no user bus in
#     XDG_RUNTIME_DIR, as on a bare virtual display or X session, where libdbus would
#     start a session bus with dbus-launch for Qt; the program must keep it from that;
#   - writes to what is already open or made without a name: stdout and stderr
#     (fd 1 and 2), pipes, eventfds, memfds and the display socket. These need no
#     check of their own: a file can only be written through a descriptor that one
#     of the opens above made.
# LeakSanitizer cannot run under strace, so a sanitizer build is run with
# detect_leaks=0.
#
# Run as root, the game is played twice: as root, and again as nobody when nobody
# can reach the program and may trace its own children.
set -uo pipefail

skip=77
here=$(cd "$(dirname "$0")" && pwd)
script="$here/$(basename "$0")"
# shellcheck source=../../scripts/display.sh
. "$here/../../scripts/display.sh"

fail() {
    echo "quiet: FAIL: $*" >&2
    exit 1
}

# --- on a virtual display: play the game ---------------------------------------------

play() {
    local bin=$1 work=$2
    cd "$work" || exit 1
    echo "${DISPLAY#:}" >"$work/display"

    export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
    unset DBUS_SESSION_BUS_ADDRESS
    unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

    strace -ff -qq -s 64 -e trace=%file,%network,%desc -o "$work/trace" \
        "$bin" >"$work/program.out" 2>&1 &
    traced=$!
    # Whatever goes wrong below, the program must not outlive this script. strace
    # shields itself from fatal signals while it runs a program, so the program, its
    # child, is the one to stop; strace then ends with it.
    trap 'kill -KILL $(ps -o pid= --ppid $traced) 2>/dev/null' EXIT

    local main question
    main=$(falquin_window "$traced") || {
        cat "$work/program.out" >&2
        fail "the window did not appear within 30 s, or the program ended first"
    }
    xdotool windowfocus --sync "$main" || fail "could not give the window the keyboard"

    # Start; the first figure enters 550 ms later. Move, turn and drop a figure or two,
    # let it fall for a few ticks, pause and go on.
    xdotool key alt+s
    sleep 1
    xdotool key Left Left Up space
    sleep 0.6
    xdotool key Right Right Up Down Down space
    sleep 2
    xdotool key alt+p
    sleep 0.5
    xdotool key alt+p
    sleep 0.5

    # Close, and answer the question Yes: the program ends by itself.
    xdotool key alt+c
    question=$(falquin_window "$traced" "$main") || fail "the close question did not appear within 30 s"
    xdotool windowfocus --sync "$question" || fail "could not give the close question the keyboard"
    xdotool key Return
    for _ in $(seq 150); do
        kill -0 $traced 2>/dev/null || break
        sleep 0.1
    done
    kill -0 $traced 2>/dev/null && fail "the program was still running 15 s after Close was answered Yes"
    wait $traced
    local status=$?
    trap - EXIT
    [ $status -eq 0 ] || { cat "$work/program.out" >&2; fail "the program exited with status $status"; }
    # Still on the display: a bus that dbus-launch started would live as long as it.
    local trace pid left=()
    for trace in "$work"/trace.*; do
        pid=${trace##*.}
        kill -0 "$pid" 2>/dev/null && left+=("$pid: $(ps -o args= -p "$pid")")
    done
    [ ${#left[@]} -eq 0 ] || fail "processes of the game still run after it ended: ${left[*]}"
    [ -z "$(ls -A "$HOME")" ] || fail "the game left files in HOME: $(ls -A "$HOME")"
    touch "$work/played"
}

# --- on a virtual display, with a session bus: the screen reader bus --------------------

# What the check below starts, for the trap to end: the bus, its screen reader bus
# launcher and registry, and the game.
started=()

accessible() {
    local bin=$1 work=$2 bus daemon game a11y launcher registry registered=
    export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
    unset DBUS_SESSION_BUS_ADDRESS
    read -r bus daemon < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ')
    [ -n "$daemon" ] || fail "the session bus did not start"
    export DBUS_SESSION_BUS_ADDRESS=$bus
    # The screen reader bus's launcher, by name, and what a screen reader sets.
    local owner=(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /
                 org.freedesktop.DBus.GetConnectionUnixProcessID)
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
        { kill "$daemon"; fail "the screen reader bus's launcher does not answer"; }
    launcher=$("${owner[@]}" string:org.a11y.Bus | awk '{print $2}')
    started=("$daemon" "$launcher")
    # Ends what this test started, whatever happens below.
    trap 'kill "${started[@]}" 2>/dev/null' EXIT

    "$bin" >"$work/program.out" 2>&1 &
    game=$!
    started+=("$game")
    falquin_window "$game" >/dev/null || { cat "$work/program.out" >&2; fail "the window did not appear with a session bus"; }
    a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | tr -d ' ')
    local name pid
    for _ in $(seq 50); do
        for name in $(dbus-send --bus="$a11y" --print-reply=literal --dest=org.freedesktop.DBus / \
                          org.freedesktop.DBus.ListNames | tr ' ' '\n' | grep '^:'); do
            pid=$(dbus-send --bus="$a11y" --print-reply=literal --dest=org.freedesktop.DBus / \
                      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null | awk '{print $2}')
            [ "$pid" = "$game" ] && registered=$name
        done
        [ -n "$registered" ] && break
        sleep 0.1
    done
    registry=$(dbus-send --bus="$a11y" --print-reply=literal --dest=org.freedesktop.DBus / \
                   org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry 2>/dev/null |
               awk '{print $2}')
    [ -n "$registry" ] && started+=("$registry")
    [ -n "$registered" ] || fail "with a session bus the game did not register with the screen reader bus"
    echo "quiet: ok: with a session bus the game holds $registered on the screen reader bus"
    touch "$work/accessible"
}

if [ "${1:-}" = --play ]; then
    play "$2" "$3"
    exit 0
fi
if [ "${1:-}" = --accessible ]; then
    accessible "$2" "$3"
    exit 0
fi

# --- outside: set up, run, read the trace --------------------------------------------

bin=${1:?usage: quiet.sh FALQUIN}
[ -x "$bin" ] || fail "no program at $bin"
missing=()
for tool in strace Xvfb xdotool; do
    command -v $tool >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "quiet: SKIPPED: ${missing[*]} not installed; this test needs the Debian packages strace, xvfb and xdotool" >&2
    exit $skip
fi

# Reads the trace in WORK and prints one line for each call that breaks the rules.
check_trace() {
    local work=$1 bin=$2
    local display
    display=$(cat "$work/display")
    awk -v bin="$bin" -v runtime="$work/runtime" -v cachehome="$work/home/.cache" \
        -v fontcaches="/var/cache/fontconfig:$work/home/.cache/fontconfig:$work/home/.fontconfig" \
        -v x11="/tmp/.X11-unix/X$display" -v summary="$work/summary" '
        function paths(line, out,   n, rest) {
            n = 0
            rest = line
            while (match(rest, /"([^"\\]|\\.)*"/)) {
                out[++n] = substr(rest, RSTART + 1, RLENGTH - 2)
                rest = substr(rest, RSTART + RLENGTH)
            }
            return n
        }
        function in_fontcache(p,   n, dirs, i) {
            n = split(fontcaches, dirs, ":")
            for (i = 1; i <= n; ++i)
                if (p == dirs[i] || index(p, dirs[i] "/") == 1) return 1
            return 0
        }
        function bad(why) { printf "%s: %s\n    %s\n", FILENAME, why, $0; ++faults }
        {
            call = $0
            sub(/\(.*/, "", call)
        }
        call == "open" || call == "openat" || call == "openat2" || call == "creat" {
            ++opens
            n = paths($0, p)
            flags = $0
            sub(/^[^"]*"([^"\\]|\\.)*"/, "", flags)
            if (call != "creat" && flags !~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE/) next
            if (p[1] == "/dev/null") next
            if (in_fontcache(p[1])) { ++allowed; next }
            bad("opened for writing")
            next
        }
        call ~ /^(mkdir|mkdirat|chmod|fchmodat|fchmodat2)$/ {
            n = paths($0, p)
            if (p[1] == runtime) next
            if (p[1] == cachehome || in_fontcache(p[1])) { ++allowed; next }
            bad("changed a folder or a mode")
            next
        }
        call ~ /^(rename|renameat|renameat2|unlink|unlinkat|rmdir|link|linkat|symlink|symlinkat|truncate|truncate64|mknod|mknodat|chown|lchown|fchownat|utime|utimes|utimensat|futimesat|setxattr|lsetxattr|removexattr|lremovexattr)$/ {
            n = paths($0, p)
            ok = n > 0
            for (i = 1; i <= n; ++i) if (!in_fontcache(p[i])) ok = 0
            if (ok) ++allowed
            else bad("changed a file")
            next
        }
        call == "socket" || call == "socketpair" {
            if ($0 !~ /\((AF_UNIX|AF_LOCAL),/) bad("made a socket that is not AF_UNIX")
            next
        }
        call == "connect" {
            ++connects
            n = paths($0, p)
            if ($0 ~ /sa_family=AF_UNIX/ && p[1] == x11) {
                ++display_connects
                next
            }
            bad("connected to something other than the display")
            next
        }
        call ~ /^(bind|listen|accept|accept4)$/ { bad("offered a service"); next }
        (call == "sendto" || call == "sendmsg" || call == "sendmmsg") && /sa_family=/ {
            bad("sent to an address")
            next
        }
        call == "execve" || call == "execveat" {
            n = paths($0, p)
            if (p[1] == bin) ++starts
            else bad("ran another program")
            next
        }
        END {
            printf "%d opens, %d connects (%d to the display), %d changes to font caches", \
                opens, connects, display_connects, allowed > summary
            if (starts != 1) print "the trace shows the program started " starts + 0 " times, not once"
            if (display_connects < 1) print "the trace shows no connection to the display: it is not the trace of the game"
        }
    ' "$work"/trace.*
}

# Plays the game as USER (empty: as this user) and checks its trace.
play_and_check() {
    local user=$1 work as=()
    work=$(mktemp -d "${TMPDIR:-/tmp}/falquin-quiet.XXXXXX") || fail "no work folder"
    mkdir -m 700 "$work/runtime" "$work/home"
    if [ -n "$user" ]; then
        chown -R "$user" "$work"
        as=(--as "$user")
    fi

    xvfb_run "${as[@]}" 640x480 bash "$script" --play "$bin" "$work"
    local status=$?
    [ -e "$work/played" ] || fail "playing the game failed (status $status)${user:+ as $user}; work folder kept: $work"

    local faults
    faults=$(check_trace "$work" "$bin")
    if [ -n "$faults" ]; then
        echo "$faults" >&2
        fail "the program touched files or the network${user:+ as $user}; trace kept in $work"
    fi
    echo "quiet: ok${user:+ as $user}: $(cat "$work/summary"), $(find "$work" -name 'trace.*' | wc -l) threads and processes; no other file changed, no other connection"
    rm -rf "$work"
}

play_and_check ""

if [ "$(id -u)" -eq 0 ]; then
    if ! id nobody >/dev/null 2>&1 || ! command -v runuser >/dev/null 2>&1; then
        echo "quiet: note: not played again as nobody: there is no such user or no runuser"
    elif ! runuser -u nobody -- test -x "$bin" -a -r "$script" -a -r "$here/../../scripts/display.sh"; then
        echo "quiet: note: not played again as nobody: nobody cannot reach $bin or $script"
    elif ! runuser -u nobody -- strace -qq -o /dev/null true 2>/dev/null; then
        echo "quiet: note: not played again as nobody: nobody may not trace here"
    else
        play_and_check nobody
    fi
fi

# Where a bus runs, accessibility works.
if ! command -v dbus-daemon >/dev/null || ! command -v dbus-send >/dev/null ||
    [ ! -e /usr/share/dbus-1/services/org.a11y.Bus.service ]; then
    echo "quiet: note: the screen reader bus not tried: it needs dbus-daemon, dbus-send and at-spi2-core"
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/falquin-quiet.XXXXXX") || fail "no work folder"
    mkdir -m 700 "$work/runtime" "$work/home"
    xvfb_run 640x480 bash "$script" --accessible "$bin" "$work"
    [ -e "$work/accessible" ] || fail "the screen reader bus check did not finish; work folder kept: $work"
    rm -rf "$work"
fi
exit 0
