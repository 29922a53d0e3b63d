#!/usr/bin/env bash
# Builds libxlsxwriter, which writes the lesson tools' workbooks, statically for 64-bit
# Windows, once, from Debian's own source package (with Debian's patches) and Debian's zlib
# for MinGW-w64 (libz-mingw-w64-dev), and keeps it in the cache beside the Windows Qt.
#
#   scripts/windows/build-xlsxwriter.sh                 build (if needed); prints the prefix last
#   scripts/windows/build-xlsxwriter.sh --print-prefix  only print where it is or would be
#   scripts/windows/build-xlsxwriter.sh --check         exit 0 when the cached build is complete
#
# The prefix is $TYNGDLEK_QT_CACHE (default /var/cache/tyngdlek)/xlsxwriter-win64-<key>, where
# the key is a hash of the build options and the toolchain file, as for Qt: changing either
# builds anew beside the old one. It holds include/, lib/libxlsxwriter.a and Debian's
# copyright file of the source (share/doc/libxlsxwriter/copyright), which the zip carries.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
package=libxlsxwriter
cache_root=${TYNGDLEK_QT_CACHE:-/var/cache/tyngdlek}
jobs=${JOBS:-$(nproc)}
toolchain=$here/mingw-w64-x86_64.cmake
mingw=x86_64-w64-mingw32

# Static, without the library's tests and examples; its own copy of minizip (Debian builds
# against the system's, which has no MinGW build), zlib from Debian's MinGW package; numbers
# written by the library's own formatting, which no locale changes (the program also sets the
# writing thread's numbers to "C", see src/workbook/CNumbers.h, as Debian's Linux build has
# only printf).
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DBUILD_TESTS=OFF
    -DBUILD_EXAMPLES=OFF
    -DUSE_SYSTEM_MINIZIP=OFF
    -DUSE_DTOA_LIBRARY=ON
    -DZLIB_INCLUDE_DIR=/usr/$mingw/include
    -DZLIB_LIBRARY=/usr/$mingw/lib/libz.a
)

key=$( {
    echo "$package"
    printf '%s\n' "${options[@]}"
    cat "$toolchain"
} | sha256sum | cut -c1-12)
prefix=$cache_root/xlsxwriter-win64-$key
work=$cache_root/work-xlsxwriter-$key

case "${1:-}" in
--print-prefix)
    echo "$prefix"
    exit 0
    ;;
--check)
    [ -f "$prefix/.complete" ]
    exit
    ;;
"") ;;
*)
    echo "build-xlsxwriter.sh: unknown option $1" >&2
    exit 2
    ;;
esac

say() { echo "== build-xlsxwriter: $*" >&2; }

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

if [ ! -f /usr/$mingw/lib/libz.a ] || [ ! -f /usr/$mingw/include/zlib.h ]; then
    echo "build-xlsxwriter.sh: Debian's zlib for MinGW-w64 is missing;" >&2
    echo "  run: sudo bash scripts/install-deps.sh windows" >&2
    exit 1
fi

# --- sources: apt-get source with deb-src entries derived from this machine's own sources --
. "$here/debian-sources.sh"
trap debian_sources_remove EXIT
mkdir -p "$work"
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n1)
if [ -z "$src" ]; then
    say "fetching Debian's $package source package"
    debian_sources_add
    (cd "$work" && apt-get source -q "$package" >&2)
    debian_sources_remove
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n1)
    if [ -z "$src" ] || [ ! -f "$src/CMakeLists.txt" ]; then
        echo "build-xlsxwriter.sh: Debian's $package source has no CMakeLists.txt" >&2
        exit 1
    fi
fi

# --- build --------------------------------------------------------------------------------
say "$(basename "$src") for Windows (x86_64-w64-mingw32) into $prefix"
rm -rf "$work/build" "$prefix"
cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$work/configure.log" || {
    cat "$work/configure.log" >&2
    exit 1
}
cmake --build "$work/build" -j "$jobs" >&2
cmake --install "$work/build" >&2
install -D -m 644 "$src/debian/copyright" "$prefix/share/doc/$package/copyright"
echo "$package $(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)" >"$prefix/.complete"
say "done"
echo "$prefix"
