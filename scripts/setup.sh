#!/usr/bin/env bash
# Installs the Debian packages that Falquin needs and that are missing.
#   scripts/setup.sh run    what building and playing needs
#   scripts/setup.sh test   that, plus what the tests and benchmarks need, and the npm
#                           packages of tests/web (puppeteer-core, from its lockfile)
#   scripts/setup.sh web    what building the browser version needs
# Runs apt-get as root, or through sudo for any other user.
set -euo pipefail

build_packages=(g++ cmake make qt6-base-dev qt6-base-private-dev libwayland-dev libgl-dev)
run_packages=(fonts-liberation2 fonts-nanum)
web_packages=(cmake make emscripten fonttools python3-brotli python3 fonts-liberation2 fonts-nanum)
# The three browser engines of the browser tests, with what drives them; node and npm
# only where no node is installed (Debian's npm does not go with other node builds).
browser_packages=(chromium chromium-driver python3-selenium python3-pil python3-websocket
                  firefox-esr webkit2gtk-driver xvfb)
command -v npm >/dev/null 2>&1 || browser_packages+=(nodejs npm)
test_packages=(libgtest-dev libbenchmark-dev libxcb1-dev xvfb xdotool strace procps dpkg-dev file desktop-file-utils appstream python3 lintian man-db sudo passwd
               python3-xlib openbox imagemagick weston qt6-wayland x11-xserver-utils x11-xkb-utils dbus-daemon dbus-bin at-spi2-core
               python3-pil fluxbox xfwm4 xfconf i3 sway wtype grim)

case "${1:-test}" in
    run) wanted=("${build_packages[@]}" "${run_packages[@]}") ;;
    test) wanted=("${build_packages[@]}" "${run_packages[@]}" "${test_packages[@]}"
                  "${web_packages[@]}" "${browser_packages[@]}") ;;
    web) wanted=("${web_packages[@]}") ;;
    *) echo "usage: $0 [run|test|web]" >&2; exit 2 ;;
esac

# puppeteer-core for the Firefox tests, as its lockfile pins it, into tests/web/node_modules;
# it downloads no browser, and nothing is fetched once it is there.
install_npm_packages() {
    local web
    web="$(dirname "$0")/../tests/web"
    if ! cmp -s "$web/package-lock.json" "$web/node_modules/.falquin-lock.json"; then
        echo "setup: installing the npm packages of tests/web"
        (cd "$web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --no-update-notifier --loglevel=error &&
         cp package-lock.json node_modules/.falquin-lock.json)
    fi
}

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: the ${#wanted[@]} Debian packages '${1:-test}' needs are installed"
    [ "${1:-test}" = test ] && install_npm_packages
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "setup: these packages are missing and there is no sudo to install them: ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
echo "setup: updating apt's package lists"
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -q
echo "setup: installing ${#missing[@]} packages with what they need (on a fresh machine for 'test'," \
     "a few minutes): ${missing[*]}"
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
[ "${1:-test}" = test ] && install_npm_packages
exit 0
