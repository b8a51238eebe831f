#!/usr/bin/env bash
# Builds KissFFT for the Windows cross build from Debian's own source package (Debian ships it
# only for Linux), with the project's MinGW-w64 toolchain, into build/windows-deps/kissfft.
# Nothing of it enters the repository. Skips what is already done.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build/windows-deps
install=$deps/kissfft
[[ -f $install/lib/cmake/kissfft/kissfft-config.cmake ]] && exit 0

scripts/install-packages.sh cmake g++-mingw-w64-x86-64-posix
source_dir=$(scripts/debian-source.sh kissfft)
# The install folders are given, or they come out absolute, at the file system's root.
cmake -S "$source_dir" -B "$deps/kissfft-build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DKISSFFT_DATATYPE=float -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF -DKISSFFT_TOOLS=OFF \
    -DKISSFFT_PKGCONFIG=OFF -DCMAKE_INSTALL_PREFIX="$install" \
    -DCMAKE_INSTALL_INCLUDEDIR=include -DCMAKE_INSTALL_LIBDIR=lib >&2
cmake --build "$deps/kissfft-build" -j "$(nproc)" >&2
cmake --install "$deps/kissfft-build" >&2
