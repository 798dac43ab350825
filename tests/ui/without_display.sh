#!/bin/sh
# Starts the program where it cannot show its window: with no display at all, and with
# a display named where no server listens. Each time it must say so on one line and end
# with status 1: no message from the toolkit, no abort, no core dump.
falquin=$1
failed=0

expect() {  # expect WHAT STATUS OUTPUT PATTERN
    case "$3" in
        $4) [ "$2" -eq 1 ] && [ "$(printf '%s\n' "$3" | wc -l)" -eq 1 ] && return 0 ;;
    esac
    echo "$1: exit status $2, output: $3" >&2
    failed=1
}

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$falquin" 2>&1)
expect "no display" $? "$out" \
    'falquin: no display found; run it under a desktop session, or headless with: xvfb-run falquin'

# No server listens on a display this high; the X socket folder is not looked at.
out=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:8765 "$falquin" 2>&1)
expect "unreachable display" $? "$out" \
    'falquin: cannot open the display :8765 (*); run it under a desktop session, or headless with: xvfb-run falquin'

exit $failed
