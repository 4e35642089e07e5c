# The built program as a process, on either host.

setup() {
    load helpers
    out="$BATS_TEST_TMPDIR/out"
}

@test "stdout to a file gets the report, then only what PAUSE writes" {
    local status=0
    program </dev/null >"$out" || status=$?
    expect_report "$status" "$out"
}

@test "stdout to a pipe gets the report before what PAUSE writes" {
    program </dev/null | cat >"$out"
    expect_report "${PIPESTATUS[0]}" "$out"
}

@test "arguments change neither the output nor the status" {
    local args status
    for args in "-h" "--help x" "/? PAUSE" "- 1 2 3"; do
        status=0
        # shellcheck disable=SC2086 # each case is split into its arguments
        program $args </dev/null >"$out" || status=$?
        expect_report "$status" "$out"
    done
    status=0
    program "" "two words" </dev/null >"$out" || status=$?
    expect_report "$status" "$out"
}

@test "stdout closed, full or read by no one still gives status 0" {
    local status=0
    # With stdout closed, the first file a process opens becomes its stdout.
    # The program opens none before it writes, but a library preloaded into
    # every process of the build may: libfaketime (reprotest's time
    # variation) opens there the clock that all of them share, which the
    # report would then overwrite for each process started after it (tmux's
    # event loop aborts on that clock). So this run has no preload.
    LD_PRELOAD='' program </dev/null >&- || status=$?
    expect_status 0 "$status" "stdout closed"

    program </dev/null >/dev/full || status=$?
    expect_status 0 "$status" "stdout full"

    # The program ignores SIGPIPE while it writes its report, and no longer
    # once PAUSE has run: SIGPIPE after the shell's message about PAUSE
    # (Linux) means the report was still to be written then.
    open_pipe_without_reader
    program </dev/null >&6 2>"$BATS_TEST_TMPDIR/err" || status=$?
    if ((status == 141)) && grep -q PAUSE "$BATS_TEST_TMPDIR/err"; then
        echo "stdout read by no one: SIGPIPE ended the program after PAUSE ran: its report was still unwritten (not flushed) when PAUSE started"
    fi
    expect_status 0 "$status" "stdout read by no one"
}

# The terminal tests run it, and Wine, in what a login session gives: a
# runtime directory of the test home, which only its user may enter.
@test "the test's session has XDG_RUNTIME_DIR, a directory of its HOME that only its user may enter" {
    local seen
    seen=$(stat -c '%F, mode %a, owner %u' "${XDG_RUNTIME_DIR:?is not set}")
    echo "HOME: $HOME; XDG_RUNTIME_DIR: $XDG_RUNTIME_DIR, $seen"
    [[ "$XDG_RUNTIME_DIR" == "$HOME"/* ]]
    [ "$seen" = "directory, mode 700, owner $(id -u)" ]
}
