#!/usr/bin/env bash
# Builds Qt 6.4.2 for 64-bit Windows from Debian's qt6-base source package (its patches applied as
# it ships them) with the project's MinGW-w64 toolchain and Debian's own 6.4.2 host tools (moc,
# rcc, uic), with only what the window programs use: Core, Gui, Widgets, Test, the windows and
# offscreen platform plug-ins and the JPEG image format (Quavern's screenshots). Shared
# libraries, so a user can replace them as Qt's licence asks.
#
# The build lands in a cache folder outside the checkout, named by the Qt version and a hash of
# this script and the toolchain file, so a machine builds it once and every clone reuses it.
# Prints that folder (the prefix to give CMake) on standard output.
#   scripts/windows-qt.sh            # build if missing, print the prefix
#   scripts/windows-qt.sh --prefix   # only print where the prefix is (or would be)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

qt_version=6.4.2
toolchain=$root/cmake/mingw-w64-x86_64.cmake
key=$(cat "$0" "$toolchain" | sha256sum | cut -c1-12)
cache=${TARVIK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvik}
prefix=$cache/qt-$qt_version-windows-$key

if [[ ${1:-} == --prefix ]]; then
    echo "$prefix"
    exit 0
fi
if [[ -f $prefix/lib/cmake/Qt6/Qt6Config.cmake ]]; then
    echo "$prefix"
    exit 0
fi

scripts/install-packages.sh cmake ninja-build dpkg-dev gcc-mingw-w64-x86-64-posix \
    g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools
host_version=$(dpkg-query -W -f '${Version}' qt6-base-dev-tools)
if [[ $host_version != "$qt_version"* ]]; then
    echo "windows-qt: the host tools are Qt $host_version, the build needs $qt_version" >&2
    exit 1
fi

work=$cache/qt-$qt_version-windows-$key.work
rm -rf "$work" "$prefix.partial"
mkdir -p "$work"
source_dir=$(scripts/debian-source.sh qt6-base "$work/sources")
started=$SECONDS

# What Debian's source lacks (its copyright's Files-Excluded) stays off: the tablet support
# needs the removed wintab headers. Everything bundled is used, since MinGW has no system
# copies of zlib, libpng, libjpeg, FreeType, HarfBuzz or PCRE2.
cmake -G Ninja -S "$source_dir" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix.partial" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -dumpmachine)/cmake" \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF -DQT_GENERATE_SBOM=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
    -DINPUT_opengl=no -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_androiddeployqt=OFF -DFEATURE_gif=OFF \
    -DFEATURE_ico=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF >&2
cmake --build "$work/build" -j "$(nproc)" >&2
cmake --install "$work/build" >&2
# The licences the installer carries: the LGPL with the GPL it builds on, the notices of what
# Qt bundles (Debian's copyright file) and where the source came from.
licences=$prefix.partial/licenses
mkdir -p "$licences"
cp "$source_dir/LICENSES/LGPL-3.0-only.txt" "$source_dir/LICENSES/GPL-3.0-only.txt" "$licences/"
cp "$source_dir/debian/copyright" "$licences/debian-copyright.txt"
debian_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
# shellcheck source=/dev/null
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
printf '%s\n' "Qt $qt_version for Windows, built from Debian's source package qt6-base" \
    "$debian_version (Debian $codename, \"apt-get source qt6-base\") with Debian's patches" \
    "applied, by scripts/windows-qt.sh of the Tarvik sources, which names every option it was" \
    "configured with." >"$licences/SOURCE.txt"
mv "$prefix.partial" "$prefix"
rm -rf "$work"
echo "windows-qt: built in $((SECONDS - started)) s into $prefix" >&2
echo "$prefix"
