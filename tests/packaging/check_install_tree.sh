#!/bin/sh
# Installs the build folder given as $1 into a temporary folder, with the prefix /usr as the
# package does, and checks that every file a desktop install needs is in its place.
set -eu
build=$1
udev_dir=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

case $udev_dir in
/*) ;;
*) udev_dir=/usr/$udev_dir ;;
esac

missing=0
expect() {
    if [ ! -f "$root$1" ]; then
        echo "missing: $1" >&2
        missing=1
    fi
}
for program in logwell slantra quavern tarvik; do
    expect /usr/bin/$program
    if [ -f "$root/usr/bin/$program" ] && [ ! -x "$root/usr/bin/$program" ]; then
        echo "not executable: /usr/bin/$program" >&2
        missing=1
    fi
    expect /usr/share/man/man1/$program.1.gz
done
for id in io.github.tarvik.Logwell io.github.tarvik.Slantra io.github.tarvik.Quavern; do
    expect /usr/share/applications/$id.desktop
    expect /usr/share/metainfo/$id.metainfo.xml
    expect /usr/share/icons/hicolor/scalable/apps/$id.svg
done
expect "$udev_dir/rules.d/70-tarvik-sensors.rules"
expect /usr/share/doc/tarvik/copyright
expect /usr/share/doc/tarvik/changelog.gz
exit $missing
