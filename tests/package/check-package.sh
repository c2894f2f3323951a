#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check-package.sh BUILD_DIR VERSION CONSUMER_DIR: builds the .deb from BUILD_DIR, validates it,
# unpacks it into a temporary root and runs the installed program from there, offscreen, with a
# fresh home; then builds CONSUMER_DIR against the installed control library.
set -euo pipefail
build=$1 version=$2 consumer=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/melvane_"$version"_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Depends
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries"
dpkg-deb -f "$deb" Recommends | grep -q 'libqt6sql6-psql' ||
    fail "Recommends lacks the driver of server libraries"

echo "--- lintian"
lintian --fail-on error "$deb" || fail "lintian"
root=$work/root
dpkg-deb -x "$deb" "$root"
usr=$root/usr
echo "--- desktop-file-validate"
desktop-file-validate "$usr/share/applications/org.melvane.Melvane.desktop" || fail "desktop entry"
echo "--- appstreamcli validate"
appstreamcli validate --no-net "$usr/share/metainfo/org.melvane.Melvane.metainfo.xml" ||
    fail "metainfo"

# The layout: the program, the library under its SONAME, header, CMake package, icons, manual.
for f in bin/melvane lib/libtarnwick.so.1 include/tarnwick/Tarnwick.h include/tarnwick/Asker.h \
    lib/cmake/Tarnwick/TarnwickConfig.cmake share/icons/hicolor/48x48/apps/org.melvane.Melvane.png \
    share/icons/hicolor/scalable/apps/org.melvane.Melvane.svg share/man/man1/melvane.1.gz; do
    [ -e "$usr/$f" ] || fail "missing /usr/$f"
done
objdump -p "$usr/lib/libtarnwick.so.$version" | grep -q 'SONAME *libtarnwick.so.1$' ||
    fail "SONAME of libtarnwick"

# The installed program, in a home of its own, without LD_LIBRARY_PATH.
home=$work/home
run() {
    env -u LD_LIBRARY_PATH HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime" MELVANE_HOME="$home/melvane" \
        QT_QPA_PLATFORM=offscreen "$@"
}
mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
program=$usr/bin/melvane

out=$(run "$program" --version)
[ "$out" = "Melvane $version" ] || fail "--version printed '$out'"
run "$program" --help | grep -q -- '--database <file>' || fail "--help"
status=0
run "$program" --no-such-option 2>"$work/err" || status=$?
[ $status -eq 2 ] && grep -q Usage "$work/err" || fail "an unknown option ended with $status"

# First start on a fresh data folder: the sample library, the about box, the main window, and
# the control registered per user with the installed library.
run env MELVANE_EXIT_AFTER_START=1 "$program" || fail "first start"
[ -f "$home/melvane/melvane.mdb" ] || fail "no sample library"
grep -q "Library=$usr/lib/libtarnwick.so.$version" "$home/config/tarnwick-components.ini" ||
    fail "control not registered"

# --database opens another file for this run only; a missing one is made a new empty library
# (and said so); one that is no library stops at the open error.
cp "$home/melvane/melvane.mdb" "$work/other.mdb"
run env MELVANE_EXIT_AFTER_START=1 "$program" --database "$work/other.mdb" ||
    fail "--database with a library"
! grep -q other.mdb "$home/config/Melvane/Quavrel.conf" 2>/dev/null ||
    fail "--database changed the stored setting"
run env MELVANE_EXIT_AFTER_START=1 "$program" --database "$work/missing.mdb" >"$work/said" ||
    fail "--database with a missing file"
[ -f "$work/missing.mdb" ] && grep -q "new empty song database" "$work/said" ||
    fail "--database with a missing file made no library: $(cat "$work/said")"
echo "not a library" >"$work/text.mdb"
status=0
run env MELVANE_EXIT_AFTER_START=1 "$program" --database "$work/text.mdb" 2>"$work/err" ||
    status=$?
[ $status -eq 3 ] && grep -q "Database Connection Error" "$work/err" ||
    fail "--database with a file that is no library ended with $status: $(cat "$work/err")"

echo "--- a program built against the installed Tarnwick"
cmake -S "$consumer" -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$usr" >"$work/consumer.log" 2>&1 &&
    cmake --build "$work/consumer" >>"$work/consumer.log" 2>&1 ||
    { cat "$work/consumer.log"; fail "consumer build"; }
run "$work/consumer/consumer" || fail "consumer run"
echo "package ok"
