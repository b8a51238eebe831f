#!/usr/bin/env bash
# Builds hidapi's Windows backend for the Windows cross build from Debian's own source package
# (Debian ships only the Linux backends), with the project's MinGW-w64 toolchain, into
# build/windows-deps/hidapi. Nothing of it enters the repository. Skips what is already done.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build/windows-deps
install=$deps/hidapi
[[ -f $install/lib/cmake/hidapi/hidapi-config.cmake ]] && exit 0

scripts/install-packages.sh cmake gcc-mingw-w64-x86-64-posix
source_dir=$(scripts/debian-source.sh hidapi)
# Static, so tarvik.exe stays one file; hidapi loads hid.dll and cfgmgr32.dll itself.
cmake -S "$source_dir" -B "$deps/hidapi-build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DHIDAPI_BUILD_HIDTEST=OFF -DCMAKE_INSTALL_PREFIX="$install" \
    -DCMAKE_INSTALL_INCLUDEDIR=include -DCMAKE_INSTALL_LIBDIR=lib >&2
cmake --build "$deps/hidapi-build" -j "$(nproc)" >&2
cmake --install "$deps/hidapi-build" >&2
