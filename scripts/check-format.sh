#!/usr/bin/env bash
# Fails when a C++ source differs from what clang-format makes of it; lists those files.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
unformatted=()
for source in "${sources[@]}"; do
    if ! clang-format --dry-run --Werror "$source" >/dev/null 2>&1; then
        unformatted+=("$source")
    fi
done
if ((${#unformatted[@]})); then
    echo "Not formatted (run: cmake --build --preset default --target format):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "Formatting: ${#sources[@]} sources checked, all formatted."
