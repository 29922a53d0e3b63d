#!/usr/bin/env bash
# Fetches the source of a Debian source package once into the cache and prints its folder,
# for the builds that compile a Debian library themselves (the page's WebAssembly, Windows):
#
#   scripts/debian-source.sh PACKAGE
#
# The source comes from wherever this machine gets its packages: deb-src entries derived from
# its own package sources (scripts/windows/debian-sources.sh), added only while this runs. The
# upstream tarball is checked against the SHA-256 the package's .dsc gives, and Debian's own
# part (debian/ with its patches) is applied where the archive has it. The folder is
# $TYNGDLEK_QT_CACHE (default /var/cache/tyngdlek)/src/PACKAGE-VERSION; later runs find it
# and return at once.
set -euo pipefail

package=${1:?usage: debian-source.sh PACKAGE}
root=$(cd "$(dirname "$0")/.." && pwd)
work=${TYNGDLEK_QT_CACHE:-/var/cache/tyngdlek}/src
say() { echo "== debian-source: $*" >&2; }

mkdir -p "$work"
for done in "$work/$package"-*/.complete; do
    if [ -f "$done" ]; then
        dirname "$done"
        exit 0
    fi
done

. "$root/scripts/windows/debian-sources.sh"
tmp=$(mktemp -d "$work/fetch-$package.XXXXXX")
trap 'debian_sources_remove; rm -rf "$tmp"' EXIT
say "fetching Debian's $package source package"
debian_sources_add
apt-get -o DPkg::Lock::Timeout=900 update -qq
if ! (cd "$tmp" && apt-get source --download-only -q "$package" >&2); then
    say "not every file of the source package came; using what did, checked against its .dsc"
fi
debian_sources_remove

dsc=$(find "$tmp" -maxdepth 1 -name "*.dsc" | head -n1)
[ -n "$dsc" ] || {
    echo "debian-source.sh: no source package $package could be fetched" >&2
    exit 1
}
# The SHA-256 the .dsc gives for one of its files.
sha_of() {
    awk -v f="$1" '/^Checksums-Sha256:/ {on = 1; next} /^[^ ]/ {on = 0} on && $3 == f {print $1}' "$dsc"
}
checked() {
    local want
    want=$(sha_of "$(basename "$1")")
    [ -n "$want" ] && [ "$(sha256sum "$1" | cut -d' ' -f1)" = "$want" ]
}
version=$(sed -n 's/^Version: *//p' "$dsc" | head -n1)
upstream=${version#*:}
upstream=${upstream%-*}
orig=$(find "$tmp" -maxdepth 1 -name "*.orig.tar.*" | head -n1)
[ -n "$orig" ] && checked "$orig" || {
    echo "debian-source.sh: the upstream tarball of $package is missing or does not match its .dsc" >&2
    exit 1
}
dest="$work/$package-$upstream"
rm -rf "$dest"
mkdir -p "$dest"
tar -xf "$orig" -C "$dest" --strip-components=1
debian=$(find "$tmp" -maxdepth 1 -name "*.debian.tar.*" | head -n1)
if [ -n "$debian" ] && checked "$debian"; then
    tar -xf "$debian" -C "$dest"
    if [ -f "$dest/debian/patches/series" ]; then
        grep -v '^\s*#' "$dest/debian/patches/series" | while read -r patch _; do
            [ -n "$patch" ] && patch -d "$dest" -p1 -s <"$dest/debian/patches/$patch"
        done
    fi
else
    say "Debian's packaging part of $package is not there: the upstream source is used as it is"
fi
touch "$dest/.complete"
echo "$dest"
