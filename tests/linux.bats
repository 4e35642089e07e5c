# The Linux program's hand-over to the shell, with a stand-in PAUSE put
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

# A PAUSE that records what stdout held when it started and which signals
# it ignores, takes a while, writes a line and exits with status $1. It
# lifts its own file-size limit first, so that a limit set for the program
# does not stop its records.
stand_in_pause() {
    cat >"$BATS_TEST_TMPDIR/bin/PAUSE" <<EOF
#!/bin/sh
ulimit -f unlimited
cat "$out" >"$BATS_TEST_TMPDIR/seen" 2>/dev/null
grep SigIgn /proc/\$\$/status >"$BATS_TEST_TMPDIR/sigign"
sleep 0.5
touch "$BATS_TEST_TMPDIR/returned"
echo "pause ran"
exit $1
EOF
    chmod +x "$BATS_TEST_TMPDIR/bin/PAUSE"
}

# Runs the program with stdout on $out under a file-size limit of $1 bytes;
# the hard limit stays unlimited, so that the stand-in PAUSE can lift it.
program_with_size_limit() {
    bounded prlimit --fsize="$1":unlimited "$CRECTANGLE" </dev/null >"$out"
}

@test "both lines are out before PAUSE starts, and the program waits for it" {
    local status code
    for code in 0 3; do
        stand_in_pause "$code"
        rm -f "$BATS_TEST_TMPDIR/returned"
        status=0
        program </dev/null >"$out" || status=$?
        echo "PAUSE exit $code"
        expect_status 0 "$status"
        [ -e "$BATS_TEST_TMPDIR/returned" ]
        expect_same <(report) "$BATS_TEST_TMPDIR/seen"
        expect_same <(report; echo "pause ran") "$out"
    done
}

@test "with no PAUSE command the report and status 0 remain" {
    local status=0
    mkdir "$BATS_TEST_TMPDIR/empty"
    bounded env PATH="$BATS_TEST_TMPDIR/empty" "$CRECTANGLE" </dev/null >"$out" \
        2>"$BATS_TEST_TMPDIR/err" || status=$?
    expect_status 0 "$status"
    expect_same <(report) "$out"
    grep PAUSE "$BATS_TEST_TMPDIR/err"
}

@test "in a terminal it shows the report and the shell's message, and ends at once with status 0" {
    { report; echo 'sh: 1: PAUSE: not found'; echo; echo 'status: 0'; } >"$BATS_TEST_TMPDIR/ended"
    # No PAUSE, whatever the machine has: a PATH with only the sleep that
    # the terminal's shell runs.
    ln -s "$(command -v sleep)" "$BATS_TEST_TMPDIR/bin/"
    run_in_terminal -e PATH="$BATS_TEST_TMPDIR/bin"
    expect_screen "$BATS_TEST_TMPDIR/ended"
}

@test "a write past the file-size limit ends neither the run nor the pause" {
    local limit status
    stand_in_pause 0
    # Nothing fits; the limit falls inside the first line; the first line
    # fits exactly; the limit falls inside the second line.
    for limit in 0 5 14 20; do
        rm -f "$BATS_TEST_TMPDIR/returned"
        status=0
        program_with_size_limit "$limit" || status=$?
        echo "limit $limit bytes"
        expect_status 0 "$status"
        [ -e "$BATS_TEST_TMPDIR/returned" ]
        expect_same <(report | head -c "$limit"; echo "pause ran") "$out"
    done
}

@test "with no reader on stdout PAUSE still runs" {
    local status=0
    stand_in_pause 0
    open_pipe_without_reader
    program </dev/null >&6 || status=$?
    expect_status 0 "$status"
    [ -e "$BATS_TEST_TMPDIR/returned" ]
}

# Each signal is raised by a failing write (no reader, no room left); PAUSE
# must then start with it handled as the program was started with it.
@test "PAUSE gets back the host's handling of SIGPIPE and SIGXFSZ" {
    local signal start ignored expected
    stand_in_pause 0
    open_pipe_without_reader
    for signal in PIPE XFSZ; do
        for start in default ignored; do
            rm -f "$BATS_TEST_TMPDIR/sigign"
            (
                [ "$start" = default ] || trap '' "$signal"
                if [ "$signal" = PIPE ]; then
                    program </dev/null >&6
                else
                    program_with_size_limit 0
                fi
            ) || true
            ignored=$(awk '{ print $2 }' "$BATS_TEST_TMPDIR/sigign")
            expected=$([ "$start" = ignored ] && echo 1 || echo 0)
            echo "SIG$signal started $start: SigIgn $ignored"
            [ $(((16#$ignored >> ($(kill -l "$signal") - 1)) & 1)) -eq "$expected" ]
        done
    done
}
