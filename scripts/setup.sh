#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and
# builds the default preset. Safe to run again: finished steps are skipped by apt and CMake.
set -euo pipefail

packages=(
    build-essential cmake pkg-config clang-format cmake-format libkissfft-dev
    qt6-base-dev qt6-svg-dev libhidapi-dev libudev-dev nlohmann-json3-dev libcli11-dev
    fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
    # publish and subscribe: the MQTT client library; the broker and openssl for their tests
    libmosquitto-dev mosquitto openssl
    # for the package and the checks of the desktop files (the checks skip without them)
    dpkg-dev desktop-file-utils appstream
)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"

cd "$(dirname "$0")/.."
if [[ ! -f build/default/CMakeCache.txt ]]; then
    cmake --preset default
fi
cmake --build --preset default -j "$(nproc)"
