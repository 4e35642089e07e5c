# Shared by the tests of the built program.
#   CRECTANGLE       the executable under test
#   CRECTANGLE_WINE  set for the Windows build: the Wine that runs it
#   OBJDUMP          the Windows build's objdump

# Runs the program, natively or under Wine; a hung run ends after 20 seconds.
program() {
    timeout 20 ${CRECTANGLE_WINE:+"$CRECTANGLE_WINE"} "$CRECTANGLE" "$@"
}

# The two lines of the report, in the host's text-mode newlines.
report() {
    if [ -n "${CRECTANGLE_WINE:-}" ]; then
        printf 'rect area: 12\r\nrectb area: 30\r\n'
    else
        printf 'rect area: 12\nrectb area: 30\n'
    fi
}

# What the host's own PAUSE writes to stdout when there is no key to read.
host_pause() {
    if [ -n "${CRECTANGLE_WINE:-}" ]; then
        timeout 20 "$CRECTANGLE_WINE" cmd /c PAUSE
    else
        sh -c PAUSE 2>/dev/null
    fi </dev/null || true
}

# Passes if status $1 is 0 and file $2 holds the report followed by exactly
# what the host's PAUSE writes.
expect_report() {
    echo "status: $1"
    [ "$1" -eq 0 ]
    { report; host_pause; } >"$BATS_TEST_TMPDIR/expected"
    cmp "$BATS_TEST_TMPDIR/expected" "$2"
}

# Opens fd 6 as the write end of a pipe whose reader has already gone.
open_pipe_without_reader() {
    mkfifo "$BATS_TEST_TMPDIR/pipe"
    exec 5<>"$BATS_TEST_TMPDIR/pipe" 6>"$BATS_TEST_TMPDIR/pipe" 5<&-
}
