# What the scripts and the system tests share to run the game on a virtual display.
# Source it from bash; it defines:
#
#   xvfb_run [--as USER] WxH COMMAND...
#       runs COMMAND (as USER, through runuser, when given) under xvfb-run, on a fresh
#       24-bit screen of W x H pixels that listens on no network port. The display number
#       is searched from a random start, so two runs that start at once do not race for one.
#
#   start_xvfb WxH DIR
#       starts an Xvfb of its own on a 24-bit screen of W x H pixels that listens on no
#       network port, on the first free display number (-displayfd, so no race), with its
#       log in DIR; sets xvfb_pid and xvfb_display (":N"), or fails after 10 s.
#
#   falquin_window PID [ID...]
#       waits up to 30 s, while process PID runs, for a visible window named Falquin other
#       than the window IDs given, and prints its ID; fails if none comes.

xvfb_run() {
    local as=()
    if [ "${1:-}" = --as ]; then
        as=(runuser -u "$2" --)
        shift 2
    fi
    local size=$1
    shift
    "${as[@]}" xvfb-run -a -n $((100 + (RANDOM + $$) % 800)) \
        -s "-screen 0 ${size}x24 -nolisten tcp" "$@"
}

start_xvfb() {
    local size=$1 dir=$2
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/xvfb.display" 2>"$dir/xvfb.log" &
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
