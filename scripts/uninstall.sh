#!/usr/bin/env bash
# Removes an install made by `cmake --install BUILD --prefix PREFIX`, and nothing else:
#   scripts/uninstall.sh PREFIX        (~/.local, or /usr/local as root)
# It reads the list the install wrote for itself, PREFIX/share/falquin/install_manifest.txt,
# which no package build or later install under another prefix touches. Before removing
# anything it checks every listed file: one outside PREFIX, or one that a Debian package
# owns (dpkg -S), stops it with nothing removed. Then it removes the files, and the
# folders the install made once they are empty (a folder of menu entries that holds only
# the desktop's cache of them counts as empty).
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: $0 PREFIX   (the prefix given to cmake --install, such as ~/.local)" >&2
    exit 2
fi
if [ ! -d "$1" ]; then
    echo "uninstall: nothing to remove: there is no folder $1" >&2
    exit 1
fi
prefix=$(cd "$1" && pwd)
record=$prefix/share/falquin/install_manifest.txt
if [ ! -f "$record" ]; then
    echo "uninstall: nothing to remove: no Falquin install under $prefix ($record is not there)" >&2
    exit 1
fi

files=()
dirs=()
while IFS=' ' read -r kind path; do
    case $kind in
        file) files+=("$path") ;;
        dir) dirs+=("$path") ;;
    esac
done < "$record"

refused=0
refuse() {
    echo "uninstall: refusing: $*" >&2
    refused=$((refused + 1))
}
for path in "${files[@]}" "${dirs[@]}"; do
    case $path in
        */../* | */.. | */./* | */.) refuse "$path is not a plain path" ;;
        "$prefix" | "$prefix"/*) ;;
        *) refuse "$path is not under $prefix" ;;
    esac
done
for path in "${files[@]}"; do
    if [ -d "$path" ] && [ ! -L "$path" ]; then refuse "$path is listed as a file but is a folder"; fi
done
if command -v dpkg >/dev/null 2>&1; then
    for path in "${files[@]}"; do
        # dpkg -S prints "package: path" for a path a package owns.
        if owner=$(dpkg -S "$path" 2>/dev/null); then
            refuse "$path belongs to the package ${owner%%:*}; remove that with apt-get remove ${owner%%:*}"
        fi
    done
fi
if [ $refused -ne 0 ]; then
    echo "uninstall: removed nothing ($refused file(s) refused above)" >&2
    exit 1
fi

echo "uninstall: removing the ${#files[@]} files Falquin installed under $prefix"
for path in "${files[@]}"; do
    if [ -e "$path" ] || [ -L "$path" ]; then
        echo "uninstall: removing $path"
        rm -f -- "$path"
    else
        echo "uninstall: already gone: $path"
    fi
done
# The deepest folders first, so that a parent is empty by the time it comes.
printf '%s\n' "${dirs[@]}" | awk 'NF { print length, $0 }' | sort -rn | cut -d' ' -f2- |
    while IFS= read -r dir; do
        [ -d "$dir" ] || continue
        # Installing any package refreshes the desktop's cache of menu entries in every
        # such folder, this one too while the install was there; it goes with the folder.
        if [ "$(ls -A "$dir")" = mimeinfo.cache ]; then
            echo "uninstall: removing $dir/mimeinfo.cache, the desktop's cache of its entries"
            rm -f -- "$dir/mimeinfo.cache"
        fi
        if rmdir -- "$dir" 2>/dev/null; then
            echo "uninstall: removing the empty folder $dir"
        else
            echo "uninstall: keeping $dir: it holds files that are not Falquin's"
        fi
    done
echo "uninstall: done"
