#!/usr/bin/env bash
# The real program started from a shell after `su -` as a user just made with adduser:
# XDG_RUNTIME_DIR is not set there. The window must show, and the program must make no
# folder (no /tmp/runtime-USER: strace sees no mkdir that succeeds) and write nothing on
# standard error. The user and every file of the test go when it ends.
#   fresh_user.sh FALQUIN
# Exits 77 (skipped) unless run as root with adduser, su, strace, Xvfb and xdotool.
set -uo pipefail

falquin=$1
for tool in adduser deluser su strace Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "SKIP: making a user needs root"; exit 77; }

user=falquin-fresh-$$
work=$(mktemp -d)
xvfb_pid=
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    deluser --quiet --remove-home "$user" >/dev/null 2>&1
    rm -rf "$work" "/tmp/runtime-$user"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; sed 's/^/    err: /' "$work/err" 2>/dev/null; exit 1; }

adduser --quiet --disabled-password --comment "" "$user" >/dev/null 2>&1 ||
    adduser --quiet --disabled-password --gecos "" "$user" >/dev/null || fail "adduser could not make $user"
# The program where the new user may run it, whatever folder the build is in.
chmod 755 "$work"
cp "$falquin" "$work/falquin"

# shellcheck source=../../scripts/display.sh
. "$(dirname "$0")/../../scripts/display.sh"
start_xvfb 1280x1024 "$work" || fail "the virtual display did not start"

# su - sets a fresh environment: what the sanitizers of a sanitized build need goes on the
# command (LeakSanitizer cannot run under strace).
strace -f -e trace=mkdir,mkdirat -o "$work/trace" \
    su - "$user" -c "ASAN_OPTIONS=detect_leaks=0 DISPLAY=$xvfb_display exec $work/falquin" \
    >"$work/out" 2>"$work/err" &
game=$!
shown=
for _ in $(seq 300); do
    shown=$(DISPLAY=$xvfb_display xdotool search --onlyvisible --name '^Falquin$' 2>/dev/null | head -1)
    [ -n "$shown" ] || ! kill -0 "$game" 2>/dev/null && break
    sleep 0.1
done
[ -n "$shown" ] || fail "waited 30 s for the window of the program started after su - $user"
echo "PASS: the window shows after su - $user"
# Closed as a player closes it: Close, and Enter for Yes once the question is there.
DISPLAY=$xvfb_display xdotool key alt+c
for _ in $(seq 100); do
    [ "$(DISPLAY=$xvfb_display xdotool search --onlyvisible --name '^Falquin$' 2>/dev/null | wc -l)" -ge 2 ] && break
    sleep 0.1
done
DISPLAY=$xvfb_display xdotool key Return
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "waited 10 s for the program to end after Close and Enter"
wait "$game"
status=$?
game=
[ $status -eq 0 ] || fail "the program ended with status $status"

made=$(grep -E 'mkdir(at)?\(.*= 0$' "$work/trace")
[ -z "$made" ] || fail "folders were made: $made"
[ ! -e "/tmp/runtime-$user" ] || fail "/tmp/runtime-$user is there"
echo "PASS: no folder made"
[ ! -s "$work/err" ] || fail "the program wrote on standard error"
echo "PASS: nothing on standard error"
