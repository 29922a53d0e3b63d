# The PASS and FAIL lines of the shell tests, and their count (sourced, not run). Each script
# reports through pass, fail and check, and ends by looking at $failures.
failures=0
pass() { echo "PASS: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# check DESCRIPTION COMMAND...: runs the command; PASS if it succeeds, else FAIL (status 1).
check() {
    local what=$1
    shift
    if "$@"; then
        pass "$what"
    else
        fail "$what"
        return 1
    fi
}
