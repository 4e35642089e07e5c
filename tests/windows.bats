# The Windows executable itself, and its wait at Wine's real PAUSE.

setup() {
    load helpers
    out="$BATS_TEST_TMPDIR/out"
}

teardown() {
    stop_terminal
}

@test "the executable is a 32-bit x86 console program needing only Windows' own DLLs" {
    "$CRECTANGLE_OBJDUMP" -p "$CRECTANGLE" >"$BATS_TEST_TMPDIR/headers"
    expect_same <(printf '%s\n' "file format: pei-i386" "magic: PE32" "subsystem: Windows CUI") \
        <(sed -nE 's/.*file format (.*)/file format: \1/p; s/^(Magic|Subsystem)\s.*\((.*)\)$/\L\1\E: \2/p' \
            "$BATS_TEST_TMPDIR/headers") "a 32-bit x86 console program" "objdump -p's format, magic and subsystem"
    # shellcheck disable=SC2154 # windows_dlls: helpers.bash, loaded by setup
    expect_same <(printf '%s\n' "${windows_dlls[@]}") \
        <(awk '/DLL Name:/ { print $3 }' "$BATS_TEST_TMPDIR/headers" | sort) "Windows' own DLLs" "the DLLs objdump -p names"
}

@test "the program waits at PAUSE for a key, then ends with status 0" {
    local status=0 pid
    mkfifo "$BATS_TEST_TMPDIR/keys"
    program <"$BATS_TEST_TMPDIR/keys" >"$out" 3>&- &
    pid=$!
    exec 7>"$BATS_TEST_TMPDIR/keys"

    { report; host_pause; } >"$BATS_TEST_TMPDIR/waiting"
    wait_for while_running "$pid" "the program" \
        output_is "$BATS_TEST_TMPDIR/waiting" "$out" || echo "the output:"
    expect_same "$BATS_TEST_TMPDIR/waiting" "$out" \
        "the report ($CRECTANGLE_REPORT), then Wine's PAUSE prompt" stdout
    sleep 1
    kill -0 "$pid" # still waiting, with stdin open but silent

    printf x >&7
    wait "$pid" || status=$? # timeout ends it with 124 unless the key did
    exec 7>&-
    expect_status 0 "$status"
}

@test "in a terminal it shows the report and the prompt, and one key without Enter ends it with status 0" {
    # The prompt as Wine's own PAUSE writes it, in Wine's language.
    { report; host_pause; echo; } | tr -d '\r' | sed 's/ *$//' >"$BATS_TEST_TMPDIR/waiting"
    [ -n "$(tail -n 1 "$BATS_TEST_TMPDIR/waiting")" ] # Wine's PAUSE wrote one
    run_in_terminal
    expect_screen "$BATS_TEST_TMPDIR/waiting"
    sleep 2
    expect_screen "$BATS_TEST_TMPDIR/waiting" 0 # still waiting

    terminal send-keys x
    # Wine's PAUSE starts no new line after the key.
    { cat "$BATS_TEST_TMPDIR/waiting"; echo 'status: 0'; } >"$BATS_TEST_TMPDIR/ended"
    expect_screen "$BATS_TEST_TMPDIR/ended"
}

@test "with stdin at end of file PAUSE returns without a key and the status is 0" {
    local status=0
    SECONDS=0
    program </dev/null >"$out" || status=$? # a wait for a key ends by the bound
    echo "took ${SECONDS}s"
    expect_report "$status" "$out"
}

# Wine takes COMSPEC from the prefix's registry, whatever the environment
# says: the interpreter is kept from starting by disabling Wine's own
# cmd.exe, and system() then returns -1, whose low byte is 255.
@test "with no interpreter that starts the report and status 0 remain" {
    local status=0
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES;cmd.exe=" program </dev/null >"$out" || status=$?
    expect_status 0 "$status" "the program" system
    expect_same <(report) "$out" "the report ($CRECTANGLE_REPORT)" stdout
}

@test "version information and manifest read back from the executable, which has no symbols" {
    expect_pe_info "$CRECTANGLE"
}
