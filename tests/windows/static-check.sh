# shellcheck shell=bash
# The built files themselves (sourced by run-all.sh): static 64-bit programs with their
# resources, the zip's contents, the installer's version information.
#
# static_check BUILD-WINDOWS-FOLDER ZIP SETUP VERSION

OBJDUMP=x86_64-w64-mingw32-objdump

# Exits 0 when the PE file $1 holds every UTF-16 text given after it, and the image data of
# every picture in the icon file $2 (unless $2 is "-").
pe_holds() {
    python3 - "$@" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
icon = sys.argv[2]
missing = [t for t in sys.argv[3:] if t.encode("utf-16-le") not in data]
if icon != "-":
    ico = open(icon, "rb").read()
    count = struct.unpack_from("<H", ico, 4)[0]
    for i in range(count):
        size, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
        if ico[offset:offset + size] not in data:
            missing.append("icon picture %d" % i)
for m in missing:
    print("    missing:", m)
sys.exit(1 if missing else 0)
PY
}

static_check() {
    local windir=$1 zip=$2 setup=$3 version=$4 exe dlls bad name expected
    for exe in tyngdlek.exe tyngdlek-sim.exe; do
        check "$exe is a 64-bit Windows program" \
            grep -q 'file format pei-x86-64' <($OBJDUMP -f "$windir/$exe")
        dlls=$($OBJDUMP -p "$windir/$exe" | awk '/DLL Name:/ { print $3 }' | sort -u | tr '\n' ' ')
        bad=$(tr ' ' '\n' <<<"$dlls" | grep -iE 'qt|libstdc|libgcc|winpthread|zlib|png|harfbuzz|pcre' || true)
        check "$exe needs no DLL but Windows' own ($dlls)" test -z "$bad"
    done
    check "no DLLs beside the programs" test -z "$(find "$windir" -maxdepth 1 -iname '*.dll')"
    check "tyngdlek.exe carries the icon, manifest and Swedish version information" \
        pe_holds "$windir/tyngdlek.exe" "$ROOT/assets/tyngdlek.ico" \
        "041D04E4" "Tyngdlek i solsystemet" "$version" "tyngdlek.exe"
    check "tyngdlek.exe carries the manifest of the visual styles" \
        grep -q 'Microsoft.Windows.Common-Controls' "$windir/tyngdlek.exe"
    check "tyngdlek-sim.exe carries the icon and its own version information" \
        pe_holds "$windir/tyngdlek-sim.exe" "$ROOT/assets/tyngdlek.ico" \
        "041D04E4" "Tyngdlek i solsystemet (kommandorad)" "$version" "tyngdlek-sim.exe"

    name=Tyngdlek-$version
    expected=$(printf '%s\n' "$name/LÄSMIG.txt" "$name/licenser/GPL-3.txt" \
        "$name/licenser/qcustomplot-copyright.txt" "$name/licenser/libxlsxwriter-copyright.txt" \
        "$name/licenser/qrcodegen-license.txt" \
        "$name/translations/qt_sv.qm" "$name/tyngdlek-sim.exe" "$name/tyngdlek.exe" | sort)
    local listing
    listing=$(python3 -c 'import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    if not i.is_dir(): print(i.filename)' "$zip" | sort)
    check "the zip holds the programs, LÄSMIG.txt, the licences and Qt's Swedish texts" \
        test "$(grep -v '/licenser/qt/' <<<"$listing")" = "$expected"
    check "the zip holds Qt's licence texts" grep -q "^$name/licenser/qt/LGPL-3.0-only.txt$" <<<"$listing"
    check "the zip marks its names as UTF-8 (LÄSMIG.txt on Windows' own unzip)" \
        python3 -c 'import sys, zipfile
sys.exit(not all(i.flag_bits & 0x800 for i in zipfile.ZipFile(sys.argv[1]).infolist() if not i.filename.isascii()))' "$zip"
    check "LÄSMIG.txt in the zip is Swedish, tells where the pictures go and where Qt's source is" \
        python3 -c 'import sys, zipfile
t = zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode("utf-8-sig")
sys.exit(not ("Bakgrundsbilder" in t and "Tellus-Månen.bmp" in t and "qt6-base" in t and "\r\n" in t and "@" not in t))' \
        "$zip" "$name/LÄSMIG.txt"

    check "the installer is a 64-bit Windows program" \
        grep -q 'file format pei-x86-64' <($OBJDUMP -f "$setup")
    check "the installer carries Swedish version information $version" \
        pe_holds "$setup" - "Installationsprogram för Tyngdlek i solsystemet" "$version"
}
