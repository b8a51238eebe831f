#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each for SECONDS (default 60),
# starting from its seeds in tests/fuzz/corpus/. Inputs found on the way go to
# build/fuzz/corpus/, crashes to build/fuzz/findings/. Installs clang and its libFuzzer runtime
# when missing. Exits non-zero when a target found something.
set -euo pipefail

seconds="${1:-60}"
if [[ ! "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [SECONDS]" >&2
    exit 2
fi

"$(dirname "$0")/install-packages.sh" clang libclang-rt-dev
runtime="libclang_rt.fuzzer-$(uname -m).a"
if [[ "$(clang++ -print-file-name="$runtime")" == "$runtime" ]]; then
    echo "clang++ finds no libFuzzer runtime ($runtime)" >&2
    exit 1
fi

cd "$(dirname "$0")/.."
build=build/fuzz
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTARVIK_FUZZ=ON "-DTARVIK_SANITIZE=address;undefined;fuzzer-no-link"
fi
targets=(scenario_fuzzer report_descriptor_fuzzer report_log_fuzzer batch_json_fuzzer)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

status=0
for target in "${targets[@]}"; do
    name="${target%_fuzzer}"
    mkdir -p "$build/corpus/$name" "$build/findings"
    options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
        -artifact_prefix="$build/findings/$name-")
    if [[ -f "tests/fuzz/$name.dict" ]]; then
        options+=(-dict="tests/fuzz/$name.dict")
    fi
    echo "== $target for $seconds s"
    if ! "$build/tests/fuzz/$target" "${options[@]}" "$build/corpus/$name" \
        "tests/fuzz/corpus/$name"; then
        status=1
    fi
done
exit "$status"
