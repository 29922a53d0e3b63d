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

# For scripts that also source xsession.sh: on exit, end what xs_* started and fail the script
# when a check failed; an interrupt counts as a failure.
checks_end_session_on_exit() {
    trap checks_finish_session EXIT
    trap 'fail "interrupted"; exit 1' INT TERM
}
checks_finish_session() {
    local status=$?
    xs_cleanup
    if ((failures > 0)); then
        echo "$failures check(s) failed"
        exit 1
    fi
    exit "$status"
}
