#!/usr/bin/env bash
# `make windows`: the 64-bit Windows programs, the zip and the installer, cross-built here.
#
# Qt for Windows comes from scripts/windows/build-qt.sh (built once, then cached), QCustomPlot
# from Debian's source package (fetched once into the same cache). Results in
# build-windows/ (or $WINDOWS_BUILD_DIR):
#   tyngdlek.exe, tyngdlek-sim.exe        static, stripped: no DLLs beside them
#   minimal_ticker.exe                     the test's yardstick for the tick rate (not shipped)
#   Tyngdlek-<version>-win64.zip          both programs, Swedish README, licences, Qt's texts
#   Tyngdlek-<version>-setup.exe          NSIS installer, per user, Swedish
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
out=${WINDOWS_BUILD_DIR:-build-windows}
jobs=${JOBS:-$(nproc)}
mingw=x86_64-w64-mingw32

for tool in $mingw-g++-posix $mingw-strip makensis python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "make windows: $tool is missing; run: sudo bash scripts/install-deps.sh windows" >&2
        exit 1
    fi
done

start=$(date +%s)
qt=$(bash scripts/windows/build-qt.sh | tail -n1)
xlsxwriter=$(bash scripts/windows/build-xlsxwriter.sh | tail -n1)
# qrcodegen, which draws a set-up's QR code, from Debian's qr-code-generator source package.
qrcodegen=$(bash scripts/debian-source.sh qr-code-generator | tail -n1)

# QCustomPlot, which draws the diagram, from Debian's source package (with Debian's patches):
# its qcustomplot.cpp is compiled into the programs. Fetched once into the cache beside Qt.
cache_root=${TYNGDLEK_QT_CACHE:-/var/cache/tyngdlek}
qcp=$cache_root/qcustomplot-source
if [ ! -f "$qcp/.complete" ]; then
    . scripts/windows/debian-sources.sh
    trap debian_sources_remove EXIT
    debian_sources_add
    fetch_dir=$(mktemp -d "$cache_root/qcustomplot-fetch.XXXXXX")
    (cd "$fetch_dir" && apt-get source -q qcustomplot >&2)
    unpacked=$(find "$fetch_dir" -mindepth 1 -maxdepth 1 -type d -name 'qcustomplot-*' | head -n1)
    if [ -z "$unpacked" ] || [ ! -f "$unpacked/qcustomplot.cpp" ]; then
        echo "make windows: Debian's qcustomplot source has no qcustomplot.cpp" >&2
        exit 1
    fi
    rm -rf "$qcp"
    mv "$unpacked" "$qcp"
    rm -rf "$fetch_dir"
    echo "qcustomplot $(dpkg-parsechangelog -l "$qcp/debian/changelog" -S Version)" >"$qcp/.complete"
    debian_sources_remove
fi

# The program's own build, with Qt's toolchain file chained to ours (never to the path the
# toolchain had when Qt was built, which may be another checkout). Debian's rcc, the host
# tool, compresses with zstd, which this Qt was built without. -static: the C++ runtime and
# winpthreads go into the programs too, so that nothing but Windows' own DLLs is needed.
mkdir -p "$out"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/scripts/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_AUTORCC_OPTIONS=--no-zstd -DCMAKE_EXE_LINKER_FLAGS=-static \
    -DTYNGDLEK_QCUSTOMPLOT_SOURCE="$qcp" -DTYNGDLEK_XLSXWRITER_PREFIX="$xlsxwriter" \
    -DTYNGDLEK_QRCODEGEN_SOURCE="$qrcodegen/cpp" \
    -DTYNGDLEK_MINIMAL_TICKER=ON \
    -DTYNGDLEK_TESTS=OFF ${CMAKE_FLAGS:-} >"$out/configure.log" || {
    cat "$out/configure.log" >&2
    exit 1
}
cmake --build "$out" -j "$jobs" --target tyngdlek tyngdlek-sim minimal_ticker

version=$(sed -n 's/^project(Tyngdlek VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
$mingw-strip -o "$out/tyngdlek.exe" "$out/src/app/tyngdlek.exe"
$mingw-strip -o "$out/tyngdlek-sim.exe" "$out/src/tools/sim/tyngdlek-sim.exe"
# The yardstick `make test-windows` runs beside the program; not shipped.
$mingw-strip -o "$out/minimal_ticker.exe" "$out/bench/minimal/minimal_ticker.exe"

# What both the zip and the installer carry, in one folder.
stage=$out/stage/Tyngdlek-$version
rm -rf "$out/stage"
mkdir -p "$stage/translations" "$stage/licenser/qt"
cp "$out/tyngdlek.exe" "$out/tyngdlek-sim.exe" "$stage/"
# Windows programs read these with Notepad: CRLF line ends, UTF-8 with a byte-order mark.
crlf() { printf '\357\273\277' >"$2" && sed 's/$/\r/' "$1" >>"$2"; }
qtbase_version=$(cut -d' ' -f2 "$qt/.qtbase-complete")
qcustomplot_version=$(cut -d' ' -f2 "$qcp/.complete")
sed -e "s/@VERSION@/$version/" -e "s/@QTBASE@/$qtbase_version/" \
    -e "s/@QCUSTOMPLOT@/$qcustomplot_version/" \
    -e "s/@XLSXWRITER@/$(cut -d' ' -f2 "$xlsxwriter/.complete")/" \
    -e "s/@QRCODEGEN@/$(basename "$qrcodegen" | sed 's/^qr-code-generator-//')/" packaging/windows/LASMIG.txt \
    >"$out/LASMIG.txt"
crlf "$out/LASMIG.txt" "$stage/LÄSMIG.txt"
crlf /usr/share/common-licenses/GPL-3 "$stage/licenser/GPL-3.txt"
for f in "$qt"/licenses/qtbase/*; do
    [ -f "$f" ] || continue
    name=$(basename "$f")
    crlf "$f" "$stage/licenser/qt/${name%.txt}.txt"
done
# QCustomPlot is GPL-3 like the program; its copyright notice goes with it.
crlf "$qcp/debian/copyright" "$stage/licenser/qcustomplot-copyright.txt"
# libxlsxwriter (BSD) and its minizip (zlib licence) want their notices with the program.
crlf "$xlsxwriter/share/doc/libxlsxwriter/copyright" "$stage/licenser/libxlsxwriter-copyright.txt"
# qrcodegen (MIT) wants its notice with the program: the licence part of its Readme.
sed -n '/^License$/,$p' "$qrcodegen/Readme.markdown" >"$out/qrcodegen-license.txt"
crlf "$out/qrcodegen-license.txt" "$stage/licenser/qrcodegen-license.txt"
# Qt's own texts in Swedish (standard buttons, context menus), found beside the program.
cp /usr/share/qt6/translations/qt_sv.qm "$stage/translations/"

zipfile=$root/$out/Tyngdlek-$version-win64.zip
rm -f "$zipfile"
# Names in UTF-8, marked so (LÄSMIG.txt), which Windows' own unzipping reads.
python3 - "$zipfile" "$out/stage" "Tyngdlek-$version" <<'PY'
import os, sys, zipfile
target, base, top = sys.argv[1:4]
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for folder, subfolders, files in os.walk(os.path.join(base, top)):
        subfolders.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            z.write(path, os.path.relpath(path, base))
PY

IFS=. read -r major minor _ <<<"$version"
makensis -V2 -INPUTCHARSET UTF8 \
    -DVERSION="$version" -DVERSION_MAJOR="$major" -DVERSION_MINOR="$minor" \
    -DSTAGE="$root/$stage" -DOUTFILE="$root/$out/Tyngdlek-$version-setup.exe" \
    -DICON="$root/assets/tyngdlek.ico" \
    packaging/windows/installer.nsi

echo "make windows: done in $(($(date +%s) - start)) s"
ls -l "$out"/tyngdlek.exe "$out"/tyngdlek-sim.exe "$out"/Tyngdlek-*.zip "$out"/Tyngdlek-*-setup.exe
