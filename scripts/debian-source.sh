#!/usr/bin/env bash
# Unpacks the source of a Debian package under build/windows-deps/sources and prints the folder,
# for the libraries Debian ships only for Linux that the Windows build makes itself. Adds a
# deb-src line for Debian's own archive when the machine has none.
#   scripts/debian-source.sh PACKAGE
set -euo pipefail
cd "$(dirname "$0")/.."
package=$1
sources=$PWD/build/windows-deps/sources

existing=
if [[ -d $sources ]]; then
    existing=$(find "$sources" -maxdepth 1 -type d -name "$package-*" | head -1)
fi
if [[ -n $existing ]]; then
    echo "$existing"
    exit 0
fi
scripts/install-packages.sh dpkg-dev
if ! grep -rqs '^deb-src .*debian' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    sudo=()
    if ((EUID != 0)); then
        sudo=(sudo)
    fi
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
        "http://deb.debian.org/debian bookworm main" |
        "${sudo[@]}" tee /etc/apt/sources.list.d/tarvik-debian-sources.list >/dev/null
    "${sudo[@]}" apt-get update >&2
fi
mkdir -p "$sources"
(cd "$sources" && apt-get source --quiet "$package" >&2)
find "$sources" -maxdepth 1 -type d -name "$package-*" | head -1
