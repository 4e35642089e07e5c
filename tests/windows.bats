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
    grep -q 'file format pei-i386' "$BATS_TEST_TMPDIR/headers"
    grep -q '^Magic.*(PE32)' "$BATS_TEST_TMPDIR/headers"
    grep -q '^Subsystem.*(Windows CUI)' "$BATS_TEST_TMPDIR/headers"
    awk '/DLL Name:/ { print $3 }' "$BATS_TEST_TMPDIR/headers" | sort >"$BATS_TEST_TMPDIR/dlls"
    cat "$BATS_TEST_TMPDIR/dlls"
    cmp <(printf '%s\n' KERNEL32.dll msvcrt.dll) "$BATS_TEST_TMPDIR/dlls"
}

@test "the program waits at PAUSE for a key, then ends with status 0" {
    local status=0 pid tries
    mkfifo "$BATS_TEST_TMPDIR/keys"
    program <"$BATS_TEST_TMPDIR/keys" >"$out" 3>&- &
    pid=$!
    exec 7>"$BATS_TEST_TMPDIR/keys"

    { report; host_pause; } >"$BATS_TEST_TMPDIR/waiting"
    for ((tries = 0; tries < 100; tries++)); do
        cmp -s "$BATS_TEST_TMPDIR/waiting" "$out" && break
        sleep 0.1
    done
    cmp "$BATS_TEST_TMPDIR/waiting" "$out"
    sleep 1
    kill -0 "$pid" # still waiting, with stdin open but silent

    printf x >&7
    wait "$pid" || status=$? # timeout ends it with 124 unless the key did
    exec 7>&-
    echo "status: $status"
    [ "$status" -eq 0 ]
}

@test "in a terminal it shows the report and the prompt, and one key without Enter ends it with status 0" {
    # The prompt as Wine's own PAUSE writes it, in Wine's language.
    { report; host_pause; echo; } | tr -d '\r' | sed 's/ *$//' >"$BATS_TEST_TMPDIR/waiting"
    [ -n "$(tail -n 1 "$BATS_TEST_TMPDIR/waiting")" ] # Wine's PAUSE wrote one
    run_in_terminal
    expect_screen "$BATS_TEST_TMPDIR/waiting" 100
    sleep 2
    expect_screen "$BATS_TEST_TMPDIR/waiting" 0 # still waiting

    terminal send-keys x
    # Wine's PAUSE starts no new line after the key.
    { cat "$BATS_TEST_TMPDIR/waiting"; echo 'status: 0'; } >"$BATS_TEST_TMPDIR/ended"
    expect_screen "$BATS_TEST_TMPDIR/ended" 50
}

@test "with stdin at end of file PAUSE returns at once and the status is 0" {
    local status=0
    SECONDS=0
    program </dev/null >"$out" || status=$?
    echo "took ${SECONDS}s"
    expect_report "$status" "$out"
    ((SECONDS < 5))
}

# What tests/pe_info.py prints for an executable with this build's version
# information and manifest, only Windows' own DLLs and no symbols.
expected_pe_info() {
    local key value
    while IFS='|' read -r key value; do
        echo "string 040904B0 $key: $value"
    done <<END
CompanyName|The CRectangle developers
FileDescription|$CRECTANGLE_DESCRIPTION
FileVersion|$CRECTANGLE_VERSION
InternalName|CRectangle
LegalCopyright|Copyright (c) 2026 The CRectangle developers
OriginalFilename|CRectangle.exe
ProductName|CRectangle
ProductVersion|$CRECTANGLE_VERSION
END
    echo "fixed FileVersion: $CRECTANGLE_VERSION.0"
    echo "fixed ProductVersion: $CRECTANGLE_VERSION.0"
    echo "manifest 1"
    echo "manifest requestedExecutionLevel: asInvoker uiAccess=false"
    # Windows 7, 8, 8.1, and 10 and 11.
    printf 'manifest supportedOS: {%s}\n' 35138b9a-5d96-4fbd-8e2d-a2440225f93a \
        4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
        8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a
    printf 'import: %s\n' KERNEL32.dll msvcrt.dll
    echo "symbols: 0"
}

# Passes if executable $1 reads back as expected_pe_info says.
expect_pe_info() {
    /usr/bin/python3 "$BATS_TEST_DIRNAME/pe_info.py" "$1" >"$BATS_TEST_TMPDIR/pe_info"
    cat "$BATS_TEST_TMPDIR/pe_info"
    diff <(expected_pe_info) "$BATS_TEST_TMPDIR/pe_info"
}

@test "version information and manifest read back from the executable, which has no symbols" {
    expect_pe_info "$CRECTANGLE"
}

# Stripping again stamps the header with the commit's time (and a checksum),
# so the installed executable differs from the built one in those two fields
# alone. (The zip's is this one: see packages.bats.)
@test "the installed (--strip) executable reads back the same, with no symbols" {
    cmake --install "$CRECTANGLE_BUILD" --prefix "$BATS_TEST_TMPDIR/installed" --strip >/dev/null
    expect_pe_info "$BATS_TEST_TMPDIR/installed/CRectangle.exe"
}
