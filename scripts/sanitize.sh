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
if ! ctest --preset "$preset" -j "$(nproc)"; then
    # ThreadSanitizer slows a program five to fifteen times, beyond what the tests that exchange
    # with an emulated sensor or time a run allow for now and then. A test that fails again,
    # alone, is a real failure.
    [[ $preset == tsan ]] || exit 1
    echo "== The failed tests again, one at a time"
    ctest --preset "$preset" --rerun-failed --output-on-failure
fi
