#!/usr/bin/env bash
# Builds and runs the whole test suite under a sanitizer preset: asan (AddressSanitizer and
# UndefinedBehaviorSanitizer) or tsan (ThreadSanitizer). Run scripts/setup.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?usage: scripts/sanitize.sh asan|tsan}
case "$preset" in
asan | tsan) ;;
*)
    echo "usage: scripts/sanitize.sh asan|tsan" >&2
    exit 2
    ;;
esac
if [[ ! -f build/$preset/CMakeCache.txt ]]; then
    cmake --preset "$preset"
fi
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
