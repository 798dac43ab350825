# What the scripts and the system tests share to run the game on a virtual display.
# Source it from bash; it defines:
#
#   xvfb_run [--as USER] WxH COMMAND...
#       runs COMMAND (as USER, through runuser, when given) with DISPLAY on a virtual X
#       server of its own, started as start_xvfb starts one and stopped once COMMAND ends;
#       gives COMMAND's status.
#
#   start_xvfb WxH DIR
#       starts an Xvfb of its own on a 24-bit screen of W x H pixels, with its log in DIR;
#       sets xvfb_pid and xvfb_display (":N"), or fails after 10 s. The server takes the
#       first free display number itself (-displayfd), so two started at once never share
#       one; it listens on no network port, and it does not reset when its last client
#       leaves (-noreset): a reset while the program connects, right after a poll for its
#       window, would refuse the program.
#
#   falquin_window PID [ID...]
#       waits up to 30 s, while process PID runs, for a visible window named Falquin other
#       than the window IDs given, and prints its ID; fails if none comes.

xvfb_run() (
    local as=()
    if [ "${1:-}" = --as ]; then
        as=(runuser -u "$2" --)
        shift 2
    fi
    local size=$1 dir
    shift
    dir=$(mktemp -d) || return 1
    trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "$dir"' EXIT
    start_xvfb "$size" "$dir" || { echo "the virtual X server did not start: $(cat "$dir/xvfb.log")" >&2; return 1; }
    DISPLAY=$xvfb_display "${as[@]}" "$@"
)

start_xvfb() {
    local size=$1 dir=$2
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$dir/xvfb.display" 2>"$dir/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$dir/xvfb.display" ] && { xvfb_display=:$(cat "$dir/xvfb.display"); return 0; }
        sleep 0.1
    done
    return 1
}

falquin_window() {
    local pid=$1 found id other known
    shift
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || return 1
        found=$(xdotool search --onlyvisible --name '^Falquin$' 2>/dev/null)
        for id in $found; do
            known=no
            for other in "$@"; do [ "$id" = "$other" ] && known=yes; done
            [ $known = no ] && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    return 1
}
