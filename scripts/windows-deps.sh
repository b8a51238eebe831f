#!/usr/bin/env bash
# Builds the libraries the Windows cross build needs that Debian ships only for Linux, from
# Debian's own source packages with the project's MinGW-w64 toolchain, into
# build/windows-deps/NAME: KissFFT for the spectrum and hidapi's Windows backend. Both static, so
# tarvik.exe stays one file. Nothing of them enters the repository. Skips what is already done.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build/windows-deps

scripts/install-packages.sh cmake gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix

# build PACKAGE CMAKE-OPTION...
build() {
    local package=$1
    shift
    local install=$deps/$package
    [[ -f $install/lib/cmake/$package/$package-config.cmake ]] && return 0
    local source_dir
    source_dir=$(scripts/debian-source.sh "$package")
    # The install folders are given, or they come out absolute, at the file system's root.
    cmake -S "$source_dir" -B "$deps/$package-build" \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$install" -DCMAKE_INSTALL_INCLUDEDIR=include \
        -DCMAKE_INSTALL_LIBDIR=lib "$@" >&2
    cmake --build "$deps/$package-build" -j "$(nproc)" >&2
    cmake --install "$deps/$package-build" >&2
}

build kissfft -DKISSFFT_DATATYPE=float -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF \
    -DKISSFFT_TOOLS=OFF -DKISSFFT_PKGCONFIG=OFF
# hidapi loads hid.dll and cfgmgr32.dll itself.
build hidapi -DBUILD_SHARED_LIBS=OFF -DHIDAPI_BUILD_HIDTEST=OFF
