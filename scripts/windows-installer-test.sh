#!/usr/bin/env bash
# The Windows installer under Wine (run it under xvfb-run), in a Wine prefix of its own: installs
# silently for the current user, then for all users; each time starts the installed quavern.exe
# with --simulate and closes its window, then uninstalls silently and checks that nothing of it
# is left: the programs' folder, the Start-menu entries and the uninstall entry in the registry.
#   scripts/windows-installer-test.sh INSTALLER
set -euo pipefail
installer=$(realpath "$1")
# shellcheck source=scripts/wine-environment.sh
. "$(dirname "$0")/wine-environment.sh"
# shellcheck source=scripts/wine-windows.sh
. "$(dirname "$0")/wine-windows.sh"
export WINEPREFIX
WINEPREFIX=$(mktemp -d)
trap '"$wineserver" -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w

user_folder=$WINEPREFIX/drive_c/users/$(whoami)
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvik'

# check MODE FOLDER MENU ROOT: installs in MODE (CurrentUser, AllUsers), expecting the programs
# in FOLDER, the Start-menu entries in MENU and the uninstall entry under the registry's ROOT,
# starts the installed Quavern, uninstalls and checks that nothing is left.
check() {
    local mode=$1 installed=$2 menu=$3 key="$4\\$uninstall_key"
    echo "== install for $mode, silently"
    "$wine" "$installer" /S "/$mode"
    "$wineserver" -w
    for file in logwell.exe slantra.exe quavern.exe tarvik.exe Qt6Widgets.dll \
        platforms/qwindows.dll uninstall.exe LICENSE.txt licenses/Qt/LGPL-3.0-only.txt; do
        [[ -f $installed/$file ]] || { echo "not installed: $file" >&2; exit 1; }
    done
    for entry in Logwell Slantra Quavern; do
        [[ -f $menu/$entry.lnk ]] || { echo "no Start-menu entry $entry" >&2; exit 1; }
    done
    "$wine" reg query "$key" /v UninstallString >/dev/null

    echo "== the installed quavern.exe starts and ends with its window"
    "$wine" "$installed/quavern.exe" --simulate 2>"$WINEPREFIX/quavern.err" &
    local running=$!
    await_window Quavern quavern "$WINEPREFIX/quavern.err"
    sleep 2
    close_window quavern "$running" "$WINEPREFIX/quavern.err"

    echo "== uninstall silently"
    # Without a mode: the uninstaller finds the install's own.
    "$wine" "$installed/uninstall.exe" /S
    # It runs on from a copy of itself, so that it can remove itself.
    "$wineserver" -w
    local left
    left=$(find "$installed" "$menu" 2>/dev/null || true)
    if [[ -n $left ]]; then
        echo "left after uninstalling:" >&2
        echo "$left" >&2
        exit 1
    fi
    if "$wine" reg query "$key" >/dev/null 2>&1; then
        echo "the uninstall entry is left in the registry" >&2
        exit 1
    fi
    echo "   nothing left"
}

check CurrentUser "$user_folder/AppData/Local/Programs/Tarvik" \
    "$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tarvik" HKCU
# Wine's user has administrator rights, which a per-machine install needs.
check AllUsers "$WINEPREFIX/drive_c/Program Files/Tarvik" \
    "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tarvik" HKLM
