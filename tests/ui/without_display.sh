#!/bin/sh
# Starts the program with no display at all: it must say so on one line and fail.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>&1)
status=$?
expected='falquin: no display found; run it under a desktop session, or headless with: xvfb-run falquin'
[ "$status" -eq 1 ] && [ "$out" = "$expected" ] && exit 0
echo "exit status $status, output: $out" >&2
exit 1
