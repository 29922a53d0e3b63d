#!/usr/bin/env bash
# scripts/find-view-texts.sh on two small trees laid out as the program's: "planted" has texts
# typed in a Qt view, in the table of Qt's own words, in the page and in a page script, beside
# what is no text (keys, object names, fonts, settings keys, comments, CSS, a room that is no
# view); "clean" has only what is no text. The planted tree must give exactly expected.txt and
# the status 1, the clean one nothing and the status 0.
set -uo pipefail

source_dir=$1
finder="$source_dir/scripts/find-view-texts.sh"
fixtures="$source_dir/tests/texts/view-texts"
failed=0

found=$(bash "$finder" "$fixtures/planted")
status=$?
if [ "$status" -ne 1 ]; then
    echo "planted tree: exit status $status, expected 1"
    failed=1
fi
if ! diff -u "$fixtures/expected.txt" <(printf '%s\n' "$found"); then
    echo "planted tree: the lines above differ from expected.txt (- expected, + found)"
    failed=1
fi

clean=$(bash "$finder" "$fixtures/clean")
status=$?
if [ "$status" -ne 0 ]; then
    echo "clean tree: exit status $status, expected 0"
    failed=1
fi
if [ -n "$clean" ]; then
    echo "clean tree: found what is no text:"
    printf '%s\n' "$clean"
    failed=1
fi
exit "$failed"
