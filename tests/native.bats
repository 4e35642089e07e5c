# The native program's hand-over to the shell, with a stand-in PAUSE put
# first on PATH.

setup() {
    load helpers
    out="$BATS_TEST_TMPDIR/out"
    mkdir "$BATS_TEST_TMPDIR/bin"
    PATH="$BATS_TEST_TMPDIR/bin:$PATH"
}

teardown() {
    stop_terminal
}

# A PAUSE that records what stdout held when it started and how SIGPIPE was
# handled for it, takes a while, writes a line and exits with status $1.
stand_in_pause() {
    cat >"$BATS_TEST_TMPDIR/bin/PAUSE" <<EOF
#!/bin/sh
cat "$out" >"$BATS_TEST_TMPDIR/seen" 2>/dev/null
grep SigIgn /proc/\$\$/status >"$BATS_TEST_TMPDIR/sigign"
sleep 0.5
touch "$BATS_TEST_TMPDIR/returned"
echo "pause ran"
exit $1
EOF
    chmod +x "$BATS_TEST_TMPDIR/bin/PAUSE"
}

@test "both lines are out before PAUSE starts, and the program waits for it" {
    local status code
    for code in 0 3; do
        stand_in_pause "$code"
        rm -f "$BATS_TEST_TMPDIR/returned"
        status=0
        program </dev/null >"$out" || status=$?
        echo "PAUSE exit $code, status $status"
        [ "$status" -eq 0 ]
        [ -e "$BATS_TEST_TMPDIR/returned" ]
        cmp <(report) "$BATS_TEST_TMPDIR/seen"
        cmp <(report; echo "pause ran") "$out"
    done
}

@test "with no PAUSE command the report and status 0 remain" {
    local status=0
    mkdir "$BATS_TEST_TMPDIR/empty"
    timeout 20 env PATH="$BATS_TEST_TMPDIR/empty" "$CRECTANGLE" </dev/null >"$out" \
        2>"$BATS_TEST_TMPDIR/err" || status=$?
    [ "$status" -eq 0 ]
    cmp <(report) "$out"
    grep PAUSE "$BATS_TEST_TMPDIR/err"
}

@test "in a terminal it shows the report and the shell's message, and ends at once with status 0" {
    { report; echo 'sh: 1: PAUSE: not found'; echo; echo 'status: 0'; } >"$BATS_TEST_TMPDIR/ended"
    run_in_terminal
    expect_screen "$BATS_TEST_TMPDIR/ended" 20
}

@test "with no reader on stdout PAUSE still runs, with SIGPIPE handled as by default" {
    local status=0 ignored
    stand_in_pause 0
    open_pipe_without_reader
    program </dev/null >&6 || status=$?
    [ "$status" -eq 0 ]
    [ -e "$BATS_TEST_TMPDIR/returned" ]
    cat "$BATS_TEST_TMPDIR/sigign"
    ignored=$(awk '{ print $2 }' "$BATS_TEST_TMPDIR/sigign")
    (((16#$ignored & (1 << (13 - 1))) == 0)) # SIGPIPE is signal 13
}
