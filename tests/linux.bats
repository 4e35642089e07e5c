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
# it ignores, takes a while, writes a line and ends as shell code $1 says
# ("exit 3"). There $interpreter is the interpreter that the program's
# system() started: the stand-in's parent, running /bin/sh, where sh runs
# the command in a child, as Debian 12's dash does; else the stand-in
# itself, which sh then started by exec. It lifts its own file-size limit
# first, so that a limit set for the program does not stop its records.
stand_in_pause() {
    cat >"$BATS_TEST_TMPDIR/bin/PAUSE" <<EOF
#!/bin/sh
ulimit -f unlimited
cat "$out" >"$BATS_TEST_TMPDIR/seen" 2>/dev/null
grep SigIgn /proc/\$\$/status >"$BATS_TEST_TMPDIR/sigign"
interpreter=\$\$
[ "\$(readlink /proc/\$PPID/exe)" != "\$(readlink -f /bin/sh)" ] || interpreter=\$PPID
sleep 0.5
touch "$BATS_TEST_TMPDIR/returned"
echo "pause ran"
$1
EOF
    chmod +x "$BATS_TEST_TMPDIR/bin/PAUSE"
}

# Removes the stand-in's records, before a run.
forget_pause() {
    rm -f "$BATS_TEST_TMPDIR/seen" "$BATS_TEST_TMPDIR/sigign" "$BATS_TEST_TMPDIR/returned"
}

# Passes if the stand-in ran since forget_pause and, given "returned", had
# returned when the program ended; else says what it did not.
expect_pause_ran() {
    if [ ! -e "$BATS_TEST_TMPDIR/sigign" ]; then
        echo "PAUSE never ran"
        return 1
    fi
    if [ -n "${1:-}" ] && [ ! -e "$BATS_TEST_TMPDIR/returned" ]; then
        echo "PAUSE had not returned when the program ended"
        return 1
    fi
}

# Prints how the stand-in found SIG$1 when it started: ignored or default.
handling_at_pause() {
    local mask
    mask=$(awk '{ print $2 }' "$BATS_TEST_TMPDIR/sigign")
    if (((16#$mask >> ($(kill -l "$1") - 1)) & 1)); then
        echo ignored
    else
        echo default
    fi
}

# Runs the program with stdout on $out under a file-size limit of $1 bytes;
# the hard limit stays unlimited, so that the stand-in PAUSE can lift it.
program_with_size_limit() {
    bounded prlimit --fsize="$1":unlimited "$CRECTANGLE" </dev/null >"$out"
}

# system() returns the interpreter's wait status, of which an exit status
# keeps the low byte: 0 after "exit 3" (768), 15 after the signal. So the
# signal alone tells a program that passes that status on from one that
# exits with 0.
@test "both lines are out before PAUSE starts, and the program waits for it, then exits with 0 however it ended" {
    local ending status
    for ending in 'exit 0' 'exit 3' 'kill -TERM $interpreter'; do
        stand_in_pause "$ending"
        forget_pause
        status=0
        program </dev/null >"$out" || status=$?
        echo "PAUSE ending with: $ending"
        expect_pause_ran returned
        expect_status 0 "$status" "the program" system
        expect_same <(report) "$BATS_TEST_TMPDIR/seen" "the report ($CRECTANGLE_REPORT)" \
            "stdout when PAUSE started"
        expect_same <(report; echo "pause ran") "$out" \
            "the report ($CRECTANGLE_REPORT), then PAUSE's line" stdout
    done
}

@test "with no PAUSE command the report and status 0 remain" {
    local status=0
    mkdir "$BATS_TEST_TMPDIR/empty"
    bounded env PATH="$BATS_TEST_TMPDIR/empty" "$CRECTANGLE" </dev/null >"$out" \
        2>"$BATS_TEST_TMPDIR/err" || status=$?
    expect_status 0 "$status"
    expect_same <(report) "$out" "the report ($CRECTANGLE_REPORT)" stdout
    local err
    err=$(cat "$BATS_TEST_TMPDIR/err")
    [[ $err == *PAUSE* ]] || { echo "stderr holds, in place of the shell's message that PAUSE is not found: ${err:-nothing}"; return 1; }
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
    stand_in_pause 'exit 0'
    # Nothing fits; the limit falls inside the first line; the first line
    # fits exactly; the limit falls inside the second line.
    for limit in 0 5 14 20; do
        forget_pause
        status=0
        program_with_size_limit "$limit" || status=$?
        echo "limit $limit bytes"
        expect_pause_ran returned
        expect_status 0 "$status"
        expect_same <(report | head -c "$limit"; echo "pause ran") "$out" \
            "the report ($CRECTANGLE_REPORT) up to the limit, then PAUSE's line" stdout
    done
}

@test "with no reader on stdout PAUSE still runs" {
    local status=0
    stand_in_pause 'exit 0'
    open_pipe_without_reader
    program </dev/null >&6 || status=$?
    expect_pause_ran returned
    expect_status 0 "$status"
}

# Each signal is raised by a failing write (no reader, no room left); PAUSE
# must then start with it handled as the program was started with it.
@test "PAUSE gets back the host's handling of SIGPIPE and SIGXFSZ" {
    local signal start
    stand_in_pause 'exit 0'
    open_pipe_without_reader
    for signal in PIPE XFSZ; do
        for start in default ignored; do
            forget_pause
            (
                [ "$start" = default ] || trap '' "$signal"
                if [ "$signal" = PIPE ]; then
                    program </dev/null >&6
                else
                    program_with_size_limit 0
                fi
            ) || true
            echo "SIG$signal $start when the program started"
            expect_pause_ran
            case $start/$(handling_at_pause "$signal") in
            default/ignored)
                echo "SIG$signal was still ignored when PAUSE started"
                return 1
                ;;
            ignored/default)
                echo "SIG$signal was no longer ignored when PAUSE started"
                return 1
                ;;
            esac
        done
    done
}
