#!/usr/bin/env bash
# Fails when a C++ source differs from what clang-format makes of it, or a CMake file
# (CMakeLists.txt, *.cmake) from what cmake-format makes of it with .cmake-format.py; lists
# those files.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v cmake-format >/dev/null; then
    echo "cmake-format is missing: scripts/install-packages.sh cmake-format" >&2
    exit 1
fi
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
mapfile -t cmake_files < <(git ls-files 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake')
unformatted=()
for source in "${sources[@]}"; do
    if ! clang-format --dry-run --Werror "$source" >/dev/null 2>&1; then
        unformatted+=("$source")
    fi
done
# One run for all; file by file only to name those that differ.
if ! cmake-format --check "${cmake_files[@]}" >/dev/null 2>&1; then
    for file in "${cmake_files[@]}"; do
        if ! cmake-format --check "$file" >/dev/null 2>&1; then
            unformatted+=("$file")
        fi
    done
fi
if ((${#unformatted[@]})); then
    echo "Not formatted (run: cmake --build --preset default --target format):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "Formatting: ${#sources[@]} sources and ${#cmake_files[@]} CMake files checked, all formatted."
