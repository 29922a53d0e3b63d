#!/usr/bin/env bash
# The diagram printed through the real print dialog, on a private Xvfb display with openbox,
# driven from the keyboard with xdotool: Ctrl+P in the diagram opens "Skriv ut diagrammet"
# (screenshots of it, its options and the printer's properties show their texts), the file name is typed into the
# field behind "&Fil:" and the Swedish print button pressed with its own key, Alt+S
# ("&Skriv ut"). The PDF it writes is read back with pdftotext: the charts' titles, the legend
# and the bounce log are on an A4 page in landscape, at the size of body text.
#
# Usage: print-dialog-test.sh PATH/TO/tyngdlek [DIRECTORY-FOR-SCREENSHOTS]
set -u

EXE=${1:?usage: print-dialog-test.sh PATH/TO/tyngdlek [SCREENSHOT-DIRECTORY]}
SHOTS=${2:-$(pwd)/print-shots}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=xsession.sh
source "$HERE/xsession.sh"
# shellcheck source=checks.sh
source "$HERE/checks.sh"
checks_end_session_on_exit

xs_need_tools pdftotext pdfinfo pdftoppm || {
    fail "the tools for the print dialog test are installed"
    exit 1
}
mkdir -p "$SHOTS"

# True once file $1 exists and is no longer growing (up to $2 s).
written() {
    local end=$((SECONDS + $2)) size=-1 now
    while ((SECONDS < end)); do
        if [[ -s $1 ]]; then
            now=$(stat -c %s "$1")
            ((now == size)) && return 0
            size=$now
        fi
        sleep 0.3
    done
    return 1
}

xs_start_x 1600x900 || {
    fail "Xvfb and openbox start"
    exit 1
}
export HOME="$XS_TMP/home"
mkdir -p "$HOME/utskrift"
xs_start_app "$EXE"
box=$(xs_wait_window box 60) || {
    fail "the full-screen question appears"
    sed 's/^/    program: /' "$XS_TMP/app.log"
    exit 1
}
xs_focus "$box" || true
timeout 5 xdotool key --delay 150 Tab Return # Nej
MAIN=$(xs_wait_window main 60) || {
    fail "the main window appears after Nej"
    exit 1
}
# A few bounces for the log.
sleep 9
xs_focus "$MAIN" || true
timeout 5 xdotool key ctrl+g
# The dash matched as any text: under LANG=C xdotool reads the title's UTF-8 in the C locale.
DIAGRAM=$(xs_wait_named 'Tyngdlek .* diagram' 15) || {
    fail "Ctrl+G opens the diagram window"
    exit 1
}
xs_focus "$DIAGRAM" || true
timeout 5 xdotool key ctrl+p
DIALOG=$(xs_wait_named 'Skriv ut diagrammet' 15) || {
    fail "Ctrl+P opens the print dialog \"Skriv ut diagrammet\""
    sed 's/^/    program: /' "$XS_TMP/app.log"
    exit 1
}
pass "Ctrl+P opens the print dialog \"Skriv ut diagrammet\""
xs_focus "$DIALOG" || true
sleep 1
xs_shot "$SHOTS/print-dialog.png"
# Its options, opened with their own key (Alt+A, "&Alternativ >>"), and closed again.
timeout 5 xdotool key alt+a
sleep 1
xs_shot "$SHOTS/print-dialog-options.png"
timeout 5 xdotool key alt+a
sleep 0.5
# The printer's properties (Alt+E, "&Egenskaper"), closed with Escape.
timeout 5 xdotool key alt+e
if PROPERTIES=$(xs_wait_named 'Skrivarens egenskaper' 10); then
    pass "Alt+E opens \"Skrivarens egenskaper\""
    sleep 0.5
    xs_shot "$SHOTS/printer-properties.png"
    xs_focus "$PROPERTIES" || true
    timeout 5 xdotool key Escape
    check "Escape closes the printer's properties" xs_wait_gone 'Skrivarens egenskaper' 10
    xs_focus "$DIALOG" || true
else
    fail "Alt+E opens \"Skrivarens egenskaper\""
fi

PDF="$HOME/utskrift/fall.pdf"
timeout 5 xdotool key alt+f ctrl+a
timeout 10 xdotool type --delay 20 "$PDF"
sleep 0.5
xs_shot "$SHOTS/print-dialog-file.png"
timeout 5 xdotool key alt+s
check "Alt+S (\"Skriv ut\") closes the dialog" xs_wait_gone 'Skriv ut diagrammet' 10
if check "the dialog prints to the typed file" written "$PDF" 20; then
    info=$(pdfinfo "$PDF" 2>/dev/null)
    check "the PDF has one page" grep -Eq '^Pages: +1$' <<<"$info"
    check "the page is A4 in landscape" grep -Eq '^Page size: +84[12](\.[0-9]+)? x 595(\.[0-9]+)? pts \(A4\)' \
        <<<"$info"
    words=$(pdftotext -bbox "$PDF" - 2>/dev/null)
    for word in Studslogg Tellus Studs Höjd Hastighet Energi Tid Kvot; do
        check "the page shows \"$word\"" grep -q ">$word</word>" <<<"$words"
    done
    # Each word's box is about 1.2 times its point size; 12 pt at most across the line (the
    # heading 16 pt), and none runs off the page.
    # awk reads the numbers in the C locale: a Swedish one would stop them at the point.
    largest=$(LC_ALL=C awk -F'"' '/<word /{h=$8-$4; w=$6-$2; s=h<w?h:w; if (s>m) m=s} END{printf "%d", m/1.2}' \
        <<<"$words")
    check "no text is larger than 16 pt (largest about $largest pt)" test "$largest" -le 16
    outside=$(LC_ALL=C awk -F'"' '/<word /{if ($2<0 || $4<0 || $6>842 || $8>596) n++} END{print n+0}' \
        <<<"$words")
    check "every word lies on the page ($outside outside)" test "$outside" -eq 0
    pdftoppm -r 80 -png -singlefile "$PDF" "$SHOTS/printed-page" 2>/dev/null
else
    sed 's/^/    program: /' "$XS_TMP/app.log"
fi
