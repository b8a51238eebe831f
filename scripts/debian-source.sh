#!/usr/bin/env bash
# Unpacks the source of a Debian package under build/windows-deps/sources (or a folder given) and
# prints the folder,
# for the libraries Debian ships only for Linux that the Windows build makes itself. When apt
# knows no source packages, adds deb-src entries made from the machine's own apt sources: the
# same archives and suites of this release (those named after its codename), in the format each
# comes in (one-line entries of sources.list and *.list, deb822 stanzas of *.sources). So no
# host is named here, and a machine with another mirror keeps it.
#   scripts/debian-source.sh PACKAGE [FOLDER]   # unpacked under FOLDER instead
#   scripts/debian-source.sh --print-deb-src   # only print the entries it would add
set -euo pipefail
cd "$(dirname "$0")/.."

apt_dir=${TARVIK_APT_SOURCES_DIR:-/etc/apt}
# shellcheck source=/dev/null
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

# The deb-src twins of the one-line "deb" entries of this release in the files named.
one_line_deb_src() {
    awk -v codename="$codename" '
        /^[ \t]*deb[ \t]/ {
            line = $0
            sub(/^[ \t]*deb[ \t]+/, "", line)
            options = ""
            if (line ~ /^\[/) {
                options = substr(line, 1, index(line, "]"))
                line = substr(line, index(line, "]") + 1)
                sub(/^[ \t]+/, "", line)
            }
            split(line, words, /[ \t]+/)
            suite = words[2]
            if (suite == codename || index(suite, codename "-") == 1) {
                print "deb-src " (options == "" ? "" : options " ") line
            }
        }' "$@"
}

# The deb-src twins of the deb822 stanzas of this release (Types with deb, not disabled) in the
# files named (those that have no deb-src yet): the same fields with "Types: deb-src" and only
# this release's suites.
deb822_deb_src() {
    awk -v codename="$codename" '
        function flush(   i, n, suites, kept, field) {
            if (count > 0 && types ~ /(^|[ \t])deb([ \t]|$)/ && types !~ /deb-src/ &&
                tolower(enabled) != "no") {
                n = split(suiteList, suites, /[ \t]+/)
                kept = ""
                for (i = 1; i <= n; ++i) {
                    if (suites[i] == codename || index(suites[i], codename "-") == 1) {
                        kept = kept (kept == "" ? "" : " ") suites[i]
                    }
                }
                if (kept != "") {
                    printf "%s", (stanzas++ > 0 ? "\n" : "")
                    for (i = 1; i <= count; ++i) {
                        field = tolower(lines[i])
                        if (field ~ /^types:/) {
                            print "Types: deb-src"
                        } else if (field ~ /^suites:/) {
                            print "Suites: " kept
                        } else {
                            print lines[i]
                        }
                    }
                }
            }
            count = 0; types = ""; enabled = ""; suiteList = ""
        }
        /^[ \t]*#/ { next }
        /^[ \t]*$/ { flush(); next }
        {
            lines[++count] = $0
            if (tolower($0) ~ /^types:/) { types = substr($0, index($0, ":") + 1) }
            if (tolower($0) ~ /^enabled:/) { enabled = substr($0, index($0, ":") + 1); gsub(/[ \t]/, "", enabled) }
            if (tolower($0) ~ /^suites:/) { suiteList = substr($0, index($0, ":") + 1); sub(/^[ \t]+/, "", suiteList) }
        }
        END { flush() }' "$@"
}

shopt -s nullglob
one_line_files=()
[[ -f $apt_dir/sources.list ]] && one_line_files+=("$apt_dir/sources.list")
for file in "$apt_dir"/sources.list.d/*.list; do
    [[ $file == */tarvik-debian-sources.list ]] || one_line_files+=("$file")
done
deb822_files=()
for file in "$apt_dir"/sources.list.d/*.sources; do
    [[ $file == */tarvik-debian-sources.sources ]] || deb822_files+=("$file")
done
one_line=
((${#one_line_files[@]})) && one_line=$(one_line_deb_src "${one_line_files[@]}")
deb822=
((${#deb822_files[@]})) && deb822=$(deb822_deb_src "${deb822_files[@]}")

if [[ ${1:-} == --print-deb-src ]]; then
    [[ -n $one_line ]] && printf '# %s\n%s\n' "$apt_dir/sources.list.d/tarvik-debian-sources.list" "$one_line"
    [[ -n $deb822 ]] && printf '# %s\n%s\n' "$apt_dir/sources.list.d/tarvik-debian-sources.sources" "$deb822"
    exit 0
fi

package=$1
sources=${2:-$PWD/build/windows-deps/sources}
existing=
if [[ -d $sources ]]; then
    existing=$(find "$sources" -maxdepth 1 -type d -name "$package-*" | head -1)
fi
if [[ -n $existing ]]; then
    echo "$existing"
    exit 0
fi
scripts/install-packages.sh dpkg-dev
if ! apt-cache showsrc "$package" 2>/dev/null | grep -q '^Package:'; then
    if [[ -z $one_line && -z $deb822 ]]; then
        echo "debian-source: no apt source of Debian $codename to add deb-src for" >&2
        exit 1
    fi
    sudo=()
    if ((EUID != 0)); then
        sudo=(sudo)
    fi
    if [[ -n $one_line ]]; then
        printf '%s\n' "$one_line" |
            "${sudo[@]}" tee "$apt_dir/sources.list.d/tarvik-debian-sources.list" >/dev/null
    fi
    if [[ -n $deb822 ]]; then
        printf '%s\n' "$deb822" |
            "${sudo[@]}" tee "$apt_dir/sources.list.d/tarvik-debian-sources.sources" >/dev/null
    fi
    "${sudo[@]}" apt-get update >&2
fi
mkdir -p "$sources"
(cd "$sources" && apt-get source --quiet "$package" >&2)
find "$sources" -maxdepth 1 -type d -name "$package-*" | head -1
