#!/usr/bin/env bash
# The Windows stage: cross-builds everything with MinGW-w64 against the Qt for Windows of
# scripts/windows-qt.sh (built once per machine), runs the suites under Wine, compares the files
# tarvik.exe writes and the pictures quavern.exe draws with those of the Linux build, runs the
# window programs under Wine and Xvfb, then makes the installer and installs, starts and
# uninstalls it under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

scripts/install-packages.sh cmake g++-mingw-w64-x86-64-posix wine64 googletest libcli11-dev \
    nlohmann-json3-dev librsvg2-bin icoutils nsis xvfb xauth xdotool fonts-wine
# The Linux tarvik and quavern the files are compared with.
scripts/install-packages.sh build-essential pkg-config libhidapi-dev libudev-dev libkissfft-dev \
    qt6-base-dev qt6-svg-dev
# The FFT library of the spectrum and hidapi's Windows backend, built for Windows from Debian's
# source packages; Qt for Windows from Debian's qt6-base source, into a cache outside the
# checkout.
scripts/windows-deps.sh
qt=$(scripts/windows-qt.sh)

jobs=$(nproc)
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake --preset windows "${launcher[@]}" \
    -Dkissfft_DIR="$PWD/build/windows-deps/kissfft/lib/cmake/kissfft" \
    -Dhidapi_DIR="$PWD/build/windows-deps/hidapi/lib/cmake/hidapi" \
    -DCMAKE_FIND_ROOT_PATH="$qt" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -dumpmachine)/cmake"
cmake --build --preset windows -j "$jobs"
echo "== Windows suites under Wine"
# Most of a case's time is Wine starting its program, which leaves the processors half idle:
# twice as many at once as there are processors.
if ! ctest --preset windows -j "$((jobs * 2))"; then
    # Wine now and then fails to start a program at all (no output, a few milliseconds). A test
    # that fails again, alone, is a real failure.
    echo "== The failed tests again, one at a time"
    ctest --preset windows --rerun-failed --output-on-failure
fi

linux=build/default
if [[ ! -x $linux/tools/tarvik/tarvik || ! -x $linux/trace/quavern ]]; then
    linux=build/windows-reference
    cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_BUILD_TESTS=OFF \
        "${launcher[@]}"
    cmake --build "$linux" -j "$jobs" --target tarvik quavern
fi
linux_tarvik=$linux/tools/tarvik/tarvik

echo "== tarvik.exe devices on hidapi's Windows backend"
# shellcheck source=scripts/wine-environment.sh
. scripts/wine-environment.sh
export WINEPREFIX=$PWD/build/windows/wineprefix
windows_tarvik=$PWD/build/windows/bin/tarvik.exe
# Wine usually offers no HID interface: the run must list what there is and end as tarvik does
# for an empty bus (1), not fail to reach the backend.
status=0
"$wine" "$windows_tarvik" devices || status=$?
((status <= 1))

echo "== tarvik.exe's standard output: lines end in LF alone, as on Linux"
output=$("$wine" "$windows_tarvik" --simulate stream TB-0001 --count 3)
if [[ $output == *$'\r'* ]]; then
    echo "standard output has CR LF line ends (text mode)" >&2
    exit 1
fi

echo "== a file name outside the ANSI code page through tarvik.exe"
unicode_work=$(mktemp -d)
name=$'Messung \u00e9\u20ac \u6e2c.csv'
(cd "$unicode_work" && "$wine" "$windows_tarvik" --simulate record TP-0001 --interval 8 \
    --count 2 --output "$name" >/dev/null)
[[ -s $unicode_work/$name ]] || { ls "$unicode_work"; exit 1; }
rm -rf "$unicode_work"

echo "== tarvik.exe's files against the Linux build's"
scenario=$PWD/tests/tools/tarvik/comparison_scenario.json
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

runs=(
    "capture CMP-PRIM --count 300"
    "capture CMP-BAS --count 130"
    "record CMP-PRIM --interval 8 --count 40"
)
for run in "${runs[@]}"; do
    name=${run// /_}.csv
    # shellcheck disable=SC2086 # the words of a run are its arguments
    (cd "$work" && "$OLDPWD/$linux_tarvik" --simulate="$scenario" $run --output "linux_$name")
    # The relative names keep Wine from having to map the folder; the scenario goes by Z:.
    # shellcheck disable=SC2086
    (cd "$work" && "$wine" "$windows_tarvik" --simulate="Z:$scenario" $run \
        --output "windows_$name")
    python3 - "$work/linux_$name" "$work/windows_$name" <<'PYTHON'
import re
import sys

def masked(path):
    data = open(path, "rb").read()
    text = data.decode("utf-16-le")  # strict: a broken code unit fails the comparison
    if text.encode("utf-16-le") != data:
        sys.exit(f"{path}: not plain UTF-16LE")
    # The clock times: the header's Date line and the record lines' hh:mm:ss.
    text = re.sub(r"(?m)^Date: [^\r\n]*", "Date: <masked>", text)
    text = re.sub(r"(?m)^\d\d:\d\d:\d\d;", "<hh:mm:ss>;", text)
    return text

linux, windows = (masked(path) for path in sys.argv[1:3])
if linux != windows:
    for number, (a, b) in enumerate(zip(linux.split("\r\n"), windows.split("\r\n")), 1):
        if a != b:
            sys.exit(f"line {number} differs:\n  Linux:   {a!r}\n  Windows: {b!r}")
    sys.exit(f"lengths differ: {len(linux)} and {len(windows)} code units")
print(f"same bytes, times aside: {len(linux.splitlines())} lines")
PYTHON
    echo "   ... for '$run'"
done

screen=(-a -s "-screen 0 1400x900x24")
echo "== The window programs under Wine, as a user runs them"
xvfb-run "${screen[@]}" scripts/windows-programs.sh build/windows "$linux/trace/quavern" \
    "$linux_tarvik"

echo "== The installer, installed, started and uninstalled under Wine"
cmake --build --preset windows --target windows_installer
installer=$(ls build/windows/tarvik-*-setup.exe)
xvfb-run "${screen[@]}" scripts/windows-installer-test.sh "$installer"
echo "   $(du -h "$installer" | cut -f1) $installer"
echo "== Windows stage passed in $((SECONDS - started)) s"
