#!/usr/bin/env bash
# Builds Qt 6.4.2 (qtbase with print support) statically for 64-bit Windows, once, from Debian's own source packages with Debian's patches, and keeps it in a
# cache outside the build tree. Debian's Qt 6.4.2 in /usr serves as the host tools (moc, rcc,
# uic). Later runs find the cache and return at once.
#
#   scripts/windows/build-qt.sh                 build (if needed); prints the Qt prefix last
#   scripts/windows/build-qt.sh --print-prefix  only print where the Qt is or would be
#   scripts/windows/build-qt.sh --check         exit 0 when the cached Qt is complete
#
# The cache sits at a fixed path because Qt's generated CMake files hold absolute paths:
# $TYNGDLEK_QT_CACHE (default /var/cache/tyngdlek)/qt-<version>-win64-<key>, where the key is
# a hash of the Qt version, the configure options and the toolchain file; changing any of them
# builds a new Qt beside the old one. A first build takes 20-40 minutes on two cores.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
qt_version=6.4.2
qtbase_package=qt6-base
cache_root=${TYNGDLEK_QT_CACHE:-/var/cache/tyngdlek}
jobs=${JOBS:-$(nproc)}
toolchain=$here/mingw-w64-x86_64.cmake

# Only what Tyngdlek uses: Core, Gui, Widgets, PrintSupport (the diagram's plotting widget
# includes it, and the diagram prints) and the Windows platform plugin. Accessibility
# stays on for the screen readers. Debian's +dfsg tarball lacks wintab.h, hence no tablet
# events; Direct2D stays on because 6.4.2's DirectWrite font database does not link without it.
qtbase_options=(
    -xplatform win32-g++ -static -static-runtime -release -qt-host-path /usr
    -nomake tests -nomake examples
    -no-opengl -no-dbus -no-icu -no-zstd -no-feature-vulkan
    -no-feature-sql -no-feature-network -no-feature-testlib
    -no-feature-tabletevent -no-feature-jpeg -no-feature-gif
    -feature-accessibility
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-doubleconversion -no-freetype
)

key=$( {
    echo "$qt_version"
    printf '%s\n' "${qtbase_options[@]}"
    cat "$toolchain"
} | sha256sum | cut -c1-12)
prefix=$cache_root/qt-$qt_version-win64-$key
work=$cache_root/work-$key

case "${1:-}" in
--print-prefix)
    echo "$prefix"
    exit 0
    ;;
--check)
    [ -f "$prefix/.qtbase-complete" ]
    exit
    ;;
"") ;;
*)
    echo "build-qt.sh: unknown option $1" >&2
    exit 2
    ;;
esac

say() { echo "== build-qt: $*" >&2; }

# --- sources ------------------------------------------------------------------------------
# apt-get source needs deb-src entries; they are derived from this machine's own package
# sources and removed again at the end, so the machine's sources end as they were.
. "$here/debian-sources.sh"
trap debian_sources_remove EXIT

# Unpacks a Debian source package into $work and sets FETCHED to its folder; dpkg-source
# applies the patches of debian/patches (the security fixes among them) as it unpacks. Runs
# in this shell, not in a $(...), so that the deb-src entries it adds are removed at the end.
FETCHED=
fetch() {
    local package=$1 dir
    # The work folder first: on a new machine it does not exist yet, and a find that fails
    # would end the script here (pipefail), silently.
    mkdir -p "$work"
    dir=$(find "$work" -maxdepth 1 -type d -name "$package-$qt_version*" | head -n1)
    if [ -z "$dir" ]; then
        debian_sources_add || return 1
        (cd "$work" && apt-get source -q "$package" >&2) || return 1
        dir=$(find "$work" -maxdepth 1 -type d -name "$package-$qt_version*" | head -n1)
        if [ -z "$dir" ]; then
            echo "build-qt.sh: $package is not Qt $qt_version" >&2
            return 1
        fi
    fi
    FETCHED=$dir
}

ccache_option=()
command -v ccache >/dev/null && ccache_option=(-ccache)

# --- qtbase -------------------------------------------------------------------------------
if [ ! -f "$prefix/.qtbase-complete" ]; then
    say "Qt $qt_version for Windows (x86_64-w64-mingw32) into $prefix"
    fetch "$qtbase_package"
    src=$FETCHED
    # The work folder is named by the same key as the prefix, so a build folder found there was
    # configured with these very options: an interrupted build (a session that ended, a machine
    # switched off) goes on where it stopped instead of starting the hour again. A configure
    # that did not finish leaves no build.ninja, and then the folder starts afresh.
    # The build folder keeps the toolchain file's path and reads it again whenever CMake runs,
    # so it gets a copy of its own in the work folder: a checkout that goes away (another work
    # tree, a clean clone in /tmp) must not strand a half-built Qt.
    rm -rf "$prefix"
    recorded=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$work/build-qtbase/CMakeCache.txt" 2>/dev/null || true)
    if [ ! -f "$work/build-qtbase/build.ninja" ] || [ ! -f "$recorded" ]; then
        rm -rf "$work/build-qtbase"
        mkdir -p "$work/build-qtbase"
        cp "$toolchain" "$work/toolchain.cmake"
        (
            cd "$work/build-qtbase"
            "$src/configure" -prefix "$prefix" "${qtbase_options[@]}" "${ccache_option[@]}" -- \
                -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
                -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
        )
    else
        say "going on with the interrupted build in $work/build-qtbase"
    fi
    start=$(date +%s)
    (
        cd "$work/build-qtbase"
        cmake --build . --parallel "$jobs"
        cmake --install .
    )
    # The licence texts go with every copy of the programs (a static LGPL Qt inside them).
    mkdir -p "$prefix/licenses/qtbase"
    cp "$src"/LICENSES/* "$prefix/licenses/qtbase/" 2>/dev/null || cp "$src"/LICENSE* "$prefix/licenses/qtbase/"
    cp "$src/debian/copyright" "$prefix/licenses/qtbase/debian-copyright"
    echo "$qtbase_package $(dpkg-parsechangelog -l "$src/debian/changelog" -S Version) $(($(date +%s) - start)) s" \
        >"$prefix/.qtbase-complete"
    say "qtbase built in $(($(date +%s) - start)) s"
fi

debian_sources_remove
rm -rf "$work"
echo "$prefix"
