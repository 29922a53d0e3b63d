# Sourced by the Windows build scripts: gives apt-get source the deb-src entries it needs,
# taken from the machine's own package sources, so that the sources come from wherever this
# machine gets its packages (a school's local mirror, a proxy) and the repository names no
# host. The entry file is added only for as long as the script runs.
#
#   debian_sources_add      as root: write the deb-src entries and run apt-get update
#   debian_sources_remove   take them away again (also run on exit by the caller's trap)
#   debian_sources_derive   print the deb-src entries (deb822) for the configured sources

debian_sources_file=/etc/apt/sources.list.d/tyngdlek-src.sources
debian_sources_added=

# Every enabled "deb" source becomes a "deb-src" one with the same URIs, suites, components
# and key. Both formats are read: deb822 files (*.sources) and one-line files
# (sources.list, *.list). Disabled stanzas and files with other endings are left out, as apt
# does. $APT_SOURCES_DIR lets a test point at a folder of its own.
debian_sources_derive() {
    local etc=${APT_SOURCES_DIR:-/etc/apt}
    local files=() f
    [ -f "$etc/sources.list" ] && files+=("$etc/sources.list")
    for f in "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        [ "$f" = "$debian_sources_file" ] && continue
        files+=("$f")
    done
    for f in "${files[@]}"; do
        case "$f" in
        *.sources)
            # Stanzas are separated by blank lines; comment lines are dropped. Field names
            # are case-insensitive in deb822.
            awk '
                function flush() {
                    if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled != "no" && uris != "" && suites != "") {
                        print "Types: deb-src"
                        print "URIs: " uris
                        print "Suites: " suites
                        if (comps != "") print "Components: " comps
                        if (signed != "") print "Signed-By: " signed
                        print ""
                    }
                    types = uris = suites = comps = signed = enabled = ""
                }
                /^[ \t]*#/ { next }
                /^[ \t]*$/ { flush(); next }
                # A continuation line: only an inline key has them; apt then falls back to
                # its trusted keys, which is what an entry without Signed-By uses too.
                /^[ \t]/ { if (key == "signed-by") signed = ""; next }
                {
                    split($0, kv, ":")
                    key = tolower(kv[1])
                    value = substr($0, index($0, ":") + 1)
                    gsub(/^[ \t]+|[ \t]+$/, "", value)
                    if (key == "types") types = value
                    else if (key == "uris") uris = value
                    else if (key == "suites") suites = value
                    else if (key == "components") comps = value
                    else if (key == "signed-by") signed = value
                    else if (key == "enabled") enabled = tolower(value)
                }
                END { flush() }
            ' "$f"
            ;;
        *)
            # deb [options] uri suite [component...]; of the options only signed-by matters
            awk '
                /^[ \t]*deb[ \t]/ {
                    line = $0
                    sub(/^[ \t]*deb[ \t]+/, "", line)
                    signed = ""
                    if (line ~ /^\[/) {
                        opts = substr(line, 2, index(line, "]") - 2)
                        line = substr(line, index(line, "]") + 1)
                        n = split(opts, o, /[ \t]+/)
                        for (i = 1; i <= n; i++)
                            if (o[i] ~ /^signed-by=/) signed = substr(o[i], 11)
                    }
                    n = split(line, w, /[ \t]+/)
                    k = 0
                    for (i = 1; i <= n; i++) if (w[i] != "") word[++k] = w[i]
                    if (k < 2) next
                    comps = ""
                    for (i = 3; i <= k; i++) comps = comps (comps == "" ? "" : " ") word[i]
                    print "Types: deb-src"
                    print "URIs: " word[1]
                    print "Suites: " word[2]
                    if (comps != "") print "Components: " comps
                    if (signed != "") print "Signed-By: " signed
                    print ""
                }
            ' "$f"
            ;;
        esac
    done
}

debian_sources_add() {
    [ -n "$debian_sources_added" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Fetching Debian source packages needs root (apt-get update with deb-src entries)." >&2
        echo "Run it as root once; later builds use the cache." >&2
        return 1
    fi
    local entries
    entries=$(debian_sources_derive)
    if [ -z "$entries" ]; then
        echo "No Debian package source is configured on this machine (/etc/apt/sources.list," >&2
        echo "/etc/apt/sources.list.d/), so there is nowhere to fetch source packages from." >&2
        return 1
    fi
    printf '%s\n' "$entries" >"$debian_sources_file"
    debian_sources_added=yes
    apt-get -o DPkg::Lock::Timeout=900 update -qq
}

debian_sources_remove() {
    if [ -n "$debian_sources_added" ]; then
        rm -f "$debian_sources_file"
        apt-get -o DPkg::Lock::Timeout=900 update -qq >/dev/null 2>&1 || true
        debian_sources_added=
    fi
}
