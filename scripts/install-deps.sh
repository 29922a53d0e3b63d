#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running Tyngdlek need.
# Run as root it installs what is missing with apt-get; otherwise it names the exact
# command to run and stops, so that a build never half-works on a machine without them.
# With the argument "windows" it adds what `make windows` and `make test-windows` need;
# "arm64" and "wasm" add what `make test-arm64` and `make test-wasm` need; "web" what
# `make web` and `make test-web` need (the page's npm packages come from its lock file, see
# the Makefile).
set -euo pipefail

packages=(
    # build
    cmake g++ ninja-build make pkg-config file dpkg-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
    # the lesson tools' diagram window: QCustomPlot's Qt 6 build (its header comes from
    # libqcustomplot-dev) and Qt's print support, which it and the diagram's printing use
    libqcustomplot-dev libqcustomplot2.1-qt6 libqt6printsupport6 qt6-base-dev
    libgtest-dev libgmock-dev libbenchmark-dev clang-format
    # the lesson tools' workbook (.xlsx), and LibreOffice Calc, which the tests open it with
    libxlsxwriter-dev libreoffice-calc
    # a set-up's QR code, and the decoder its test reads it back with
    libqrcodegencpp-dev zbar-tools
    # fonts: Tahoma-compatible faces from Wine, and a fallback sans-serif
    fonts-wine fonts-dejavu-core
    # real-window tests, screenshots and the soak script
    xvfb xauth xdotool x11-utils openbox imagemagick procps
    # the print tests read the printed PDF back: its words' boxes and a picture of the page
    poppler-utils
    # the clipboard's memory script: another program that pastes and takes the clipboard
    # (the real window's field test pastes with it too), and a faster clock to record an hour
    # in minutes
    xclip faketime
    # release checks: Windows resources, desktop entry, AppStream metadata, the Debian
    # package (lintian) and the manual pages (man-db renders them)
    binutils-mingw-w64-x86-64 desktop-file-utils appstream lintian man-db gzip
    # the screen-reader test: a D-Bus session, the AT-SPI bus and registry, Python bindings
    dbus dbus-x11 at-spi2-core python3 python3-pyatspi python3-gi
    # the test with a real screen reader: Orca and the speech server it talks to, whose
    # dummy output module keeps the test silent
    orca speech-dispatcher
    # "Läs upp": Qt's text-to-speech (its CMake files need Qt's QML integration's), its
    # speech-dispatcher plugin, and espeak-ng's voices for speech-dispatcher, Swedish among them
    qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin speech-dispatcher-espeak-ng
    # a Swedish locale, to check that the readouts ignore the C library's decimal comma
    locales
)
if [ "${1:-}" = windows ]; then
    packages+=(
        # the cross compiler (posix threads), Debian's Qt sources, the installer
        g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix dpkg-dev nsis python3
        # zlib for the cross-built libxlsxwriter
        libz-mingw-w64-dev
        # running the Windows programs
        wine64
    )
fi
if [ "${1:-}" = arm64 ]; then
    # the cross compiler and its C library; running ARM64 programs on this machine
    packages+=(g++-aarch64-linux-gnu qemu-user)
fi
if [ "${1:-}" = wasm ]; then
    # the WebAssembly compiler and Node.js to run what it builds
    packages+=(emscripten nodejs)
fi
if [ "${1:-}" = web ]; then
    # the WebAssembly compiler, Node.js and npm for the page's build tool and tests, the
    # pictures' conversion, and the three browser engines the tests drive: Chromium, Firefox
    # ESR, and WebKitGTK (its WebDriver, with its MiniBrowser, on a private Xvfb display)
    packages+=(emscripten nodejs python3 chromium firefox-esr webkit2gtk-driver
        libwebkit2gtk-4.1-0 xvfb)
    # A Node.js that brings its own npm (another distribution's package) needs no Debian npm,
    # which would not install beside it.
    command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

# The readout and export tests run under the regional settings of a class: Swedish, and
# German, French and Finnish (all with a decimal comma) beside C, so the locales they name
# must exist.
test_locales=(sv_SE de_DE fr_FR fi_FI)
missing_locales() {
    local have name
    have=$(locale -a 2>/dev/null)
    for name in "${test_locales[@]}"; do
        grep -qix "$name.utf8" <<<"$have" || echo "$name"
    done
}
make_test_locales() {
    local name
    [ -n "$(missing_locales)" ] || return 0
    [ "$(id -u)" -eq 0 ] && [ -f /etc/locale.gen ] || return 0
    for name in "${test_locales[@]}"; do
        sed -i "s/^# *\($name.UTF-8 UTF-8\)/\1/" /etc/locale.gen
        grep -q "^$name.UTF-8 UTF-8" /etc/locale.gen || echo "$name.UTF-8 UTF-8" >>/etc/locale.gen
    done
    locale-gen >/dev/null
}

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    make_test_locales
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "Tyngdlek needs these Debian packages, which are not installed:" >&2
    echo "  ${missing[*]}" >&2
    echo "Install them as root and run the command again:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
make_test_locales
