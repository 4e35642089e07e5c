# Shared by the tests of the built program, of the packages and of the
# project's scripts.
#   CRECTANGLE              the executable under test
#   CRECTANGLE_VERSION      the project's version
#   CRECTANGLE_DESCRIPTION  the project's description (project())
#   CRECTANGLE_LICENSE      the project's licence, LICENSE
#   CRECTANGLE_REPORT       the report the program writes (tests/report.txt),
#                           in LF newlines
#   CRECTANGLE_WINE         set for the Windows build: the Wine that runs it
#   CRECTANGLE_DOC_TAGS     what the documents are made for: the host, static
#                           or dynamic, and deb for the Debian package's build
# and for the Windows build also
#   CRECTANGLE_OBJDUMP      its objdump
#   CRECTANGLE_README       the README made for it (packaging/README.in)

# Wine runs without TMPDIR (the end of tests/CMakeLists.txt says why); bats has made
# its scratch directory by now.
unset TMPDIR

# shellcheck source=tests/wait-bound.sh # wait_bound, wait_until, wait_for, bounded
. "$(dirname "${BASH_SOURCE[0]}")/wait-bound.sh"

# Runs command $3... for wait_until, first setting `final` if process $1
# (named $2), which the state comes from, has ended: after this last look
# nothing will change.
while_running() {
    kill -0 "$1" 2>/dev/null || final="$2 has ended"
    "${@:3}"
}

# Passes if process $1 has ended.
ended() {
    ! kill -0 "$1" 2>/dev/null
}

# Passes if file $2 holds what file $1 does; else sets `final` (wait_until)
# once $2 ends with $1's last line: output comes in order, and what a test
# waits for ends with what comes last before a wait (PAUSE's prompt) or the
# end (the terminal's status line), so nothing more comes.
output_is() {
    cmp -s "$1" "$2" && return
    if cmp -s <(tail -n 1 "$1") <(tail -n 1 "$2"); then
        final="its last line is the expected last one ($(tail -n 1 "$2")), after which nothing comes"
    fi
    return 1
}

# Runs the program, natively or under Wine (bounded).
program() {
    bounded ${CRECTANGLE_WINE:+"$CRECTANGLE_WINE"} "$CRECTANGLE" "$@"
}

# The report, in the host's text-mode newlines: CR LF under Wine.
report() {
    if [ -n "${CRECTANGLE_WINE:-}" ]; then
        sed 's/$/\r/' "$CRECTANGLE_REPORT"
    else
        cat "$CRECTANGLE_REPORT"
    fi
}

# Passes if file $2 holds exactly the bytes of file $1; else shows how they
# differ, as a unified diff of the two with their line ends (^M$ is CR LF),
# labelled $3 and $4 (where the expectation comes from, what was read; by
# default "expected" and "actual"), after saying so if $2 is empty. Either
# may be a pipe (<(...)), read once.
expect_same() {
    local actual=${4:-actual}
    cat "$1" >"$BATS_TEST_TMPDIR/same.expected"
    cat "$2" >"$BATS_TEST_TMPDIR/same.actual"
    cmp -s "$BATS_TEST_TMPDIR/same.expected" "$BATS_TEST_TMPDIR/same.actual" && return
    [ -s "$BATS_TEST_TMPDIR/same.actual" ] || echo "$actual: empty"
    diff -u --label "${3:-expected}" --label "$actual" <(cat -A "$BATS_TEST_TMPDIR/same.expected") \
        <(cat -A "$BATS_TEST_TMPDIR/same.actual") || true
    return 1
}

# Passes if list $2 has the lines of list $1, in any order; else names each
# line that $3 (what $2 lists) lacks and each it has besides. Either may be
# a pipe, read once.
expect_listed() {
    sort "$1" >"$BATS_TEST_TMPDIR/listed.expected"
    sort "$2" >"$BATS_TEST_TMPDIR/listed.actual"
    cmp -s "$BATS_TEST_TMPDIR/listed.expected" "$BATS_TEST_TMPDIR/listed.actual" && return
    comm -23 "$BATS_TEST_TMPDIR/listed.expected" "$BATS_TEST_TMPDIR/listed.actual" |
        while IFS= read -r line; do echo "$3 lacks $line"; done
    comm -13 "$BATS_TEST_TMPDIR/listed.expected" "$BATS_TEST_TMPDIR/listed.actual" |
        while IFS= read -r line; do echo "$3 has $line, which it should not"; done
    return 1
}

# Passes if no line matches grep's arguments "$@" (and prints those that
# do); fails too when grep cannot search (status 2: a file it cannot read,
# a bad pattern). Text from a command is given to it once the command has
# ended (x=$(command), then <<<"$x"), so that the command's failure fails
# the test too, as a pipe into it would hide.
lacks() {
    local status=0
    grep "$@" || status=$?
    [ "$status" -eq 1 ]
}

# What the host's own PAUSE writes to stdout when there is no key to read.
host_pause() {
    if [ -n "${CRECTANGLE_WINE:-}" ]; then
        bounded "$CRECTANGLE_WINE" cmd /c PAUSE
    else
        sh -c PAUSE 2>/dev/null
    fi </dev/null || true
}

# Passes if status $2 is $1; else says what $2 means, for the run named $3
# if given, and fails: as the shell reports a command's end, or, with
# "system" as $4 (the status may be what the program's system() returned:
# the interpreter's wait status, or -1 when none can start), as that. Under
# Wine it is the low byte of an exit code, which Wine passes on: Windows
# has no signals, and its system() returns the interpreter's exit code.
expect_status() {
    (($2 == $1)) && return
    local meaning signal=''
    (($2 <= 128)) || signal=$(kill -l $(($2 - 128)) 2>/dev/null) || true
    if [ "${4:-}" = system ] && (($2 == 255)); then
        meaning="-1, which system() returns when no interpreter can start"
    elif [[ $2 != 12[467] && -n "${CRECTANGLE_WINE:-}" ]]; then
        if [ "${4:-}" = system ]; then
            meaning="the low byte of the interpreter's exit code, as system() returns it on Windows and Wine passes it on"
        else
            meaning="the low byte of an exit code, as Wine passes on how Windows ends a program (it has no signals)"
        fi
        meaning+=${signal:+"; or 128 + $(($2 - 128)), as the shell reports Wine ended by SIG$signal"}
    elif [ "${4:-}" = system ] && (($2 < 128)) && signal=$(kill -l "$2" 2>/dev/null); then
        meaning="the wait status of an interpreter ended by SIG$signal, as system() returns it"
    else
        case $2 in
        124) meaning="timeout ended a run still going after $wait_bound s" ;;
        126) meaning="the shell could not execute the command" ;;
        127) meaning="the shell found no such command" ;;
        *) if [ -n "$signal" ]; then
            meaning="128 + $(($2 - 128)), as the shell reports a process ended by SIG$signal"
        fi ;;
        esac
    fi
    echo "${3:+$3: }status $2, not $1${meaning:+: $meaning}"
    return 1
}

# Passes if status $1 is 0 and file $2 holds the report followed by exactly
# what the host's PAUSE writes; else says which is not so.
expect_report() {
    local failed=0
    expect_status 0 "$1" || failed=1
    { report; host_pause; } >"$BATS_TEST_TMPDIR/expected"
    expect_same "$BATS_TEST_TMPDIR/expected" "$2" \
        "the report ($CRECTANGLE_REPORT), then what the host's PAUSE writes" stdout || failed=1
    return "$failed"
}

# Opens fd 6 as the write end of a pipe whose reader has already gone.
open_pipe_without_reader() {
    mkfifo "$BATS_TEST_TMPDIR/pipe"
    exec 5<>"$BATS_TEST_TMPDIR/pipe" 6>"$BATS_TEST_TMPDIR/pipe" 5<&-
}

# Runs tmux with the arguments given on the test's own server. Its socket
# is named relative to the test's directory, which tmux runs in: a socket's
# path may be at most 107 bytes, and the test's directory lies below the
# build tree, whose path may be longer.
terminal() {
    (cd "$BATS_TEST_TMPDIR" && tmux -S tmux "$@")
}

# Runs the program in a terminal 100 by 30 of a tmux server of the test's
# own, in the test's working directory (for Wine, one with a short path:
# tests/CMakeLists.txt); the shell there (sh, whatever the builder's login
# shell) then starts a line, writes the status and waits. Ended by
# stop_terminal. Arguments are new-session's options (-e VAR=VALUE).
run_in_terminal() {
    terminal_started=1
    # shellcheck disable=SC2016 # for the shell in the terminal to expand
    SHELL=/bin/sh TERM=xterm terminal -f /dev/null new-session -d -x 100 -y 30 -c "$PWD" "$@" \
        '$CRECTANGLE_WINE "$CRECTANGLE"; s=$?; echo; echo "status: $s"; exec sleep infinity'
}

# Passes once the terminal shows exactly the lines of file $1 (trailing
# blanks and empty lines aside), within $2 seconds (0: at the first look;
# none given: wait_bound); fails at once when the screen is final: it ends
# as $1 does (output_is), or with the shell's status line.
expect_screen() {
    wait_until "${2:-$wait_bound}" screen_is "$1" && return
    expect_same "$1" "$BATS_TEST_TMPDIR/screen" "the screen expected" "the screen"
}

screen_is() {
    terminal capture-pane -p | awk '{ sub(/ +$/, ""); line[NR] = $0 }
        $0 != "" { last = NR } END { for (i = 1; i <= last; i++) print line[i] }' \
        >"$BATS_TEST_TMPDIR/screen"
    output_is "$1" "$BATS_TEST_TMPDIR/screen" && return
    if [ -z "$final" ] && tail -n 1 "$BATS_TEST_TMPDIR/screen" | grep -qx 'status: [0-9]*'; then
        final="the program has ended, and the shell wrote its status"
    fi
    return 1
}

stop_terminal() {
    if [ -n "${terminal_started:-}" ]; then
        terminal kill-server 2>/dev/null || true
        terminal_started=''
    fi
}

# The files of source tree $1 that the source archive holds
# (packaging/source-files.cmake), one a line, sorted: in a git checkout
# the files git tracks; outside one, every file outside .git and build/.
source_files() {
    if [ -e "$1/.git" ]; then
        git -c safe.directory='*' -c core.quotePath=off -C "$1" ls-files
    else
        (cd "$1" && find . \( -path ./.git -o -path ./build \) -prune -o ! -type d -print | sed 's|^\./||')
    fi | LC_ALL=C sort
}

# Passes if the documents were made for tag $1.
tagged() {
    [[ " $CRECTANGLE_DOC_TAGS " == *" $1 "* ]]
}

# LICENSE's copyright line, "Copyright (c) YEAR HOLDER": the one source of
# the year and the holder.
copyright_line() {
    grep -m 1 -E '^Copyright \(c\) [0-9]{4}(-[0-9]{4})? [^ ]' "$CRECTANGLE_LICENSE"
}

# The Windows versions, oldest first, with the GUID by which a manifest's
# supportedOS names each (Windows 11 has 10's).
windows_versions=("7 {35138b9a-5d96-4fbd-8e2d-a2440225f93a}" "8 {4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"
    "8.1 {1f676c76-80e1-4239-95bb-83d0f6d0da78}" "10 {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")

# Windows' own DLLs, the only ones the exe may import.
windows_dlls=(KERNEL32.dll msvcrt.dll)

# What tests/pe_info.py must print for the exe, a line and the fact it
# comes from (tab-separated), each value from its own source and none from
# the resource script or manifest under test: the version information in
# U.S. English, Unicode (block 040904B0), named as the exe is (CRECTANGLE)
# and the program is (CRectangle), with the project's version and
# description and LICENSE's copyright line and holder; a manifest
# (resource 1) that names the program, its version and x86, starts it as
# the user who runs it, without UI access, and names every Windows version
# from the one the README promises on ("for Windows N or later"); only
# Windows' own DLLs, and no symbols.
expected_pe_info() {
    local copyright oldest entry from=''
    copyright=$(copyright_line) || { echo "no copyright line in $CRECTANGLE_LICENSE" >&2; return 1; }
    oldest=$(tr '\n' ' ' <"$CRECTANGLE_README" | grep -oE 'for Windows [0-9.]+ or later' | awk '{ print $3 }')
    printf 'string 040904B0 %s\t%s\n' \
        "CompanyName: ${copyright#Copyright (c) * }" "LICENSE's holder" \
        "FileDescription: $CRECTANGLE_DESCRIPTION" "project()'s description" \
        "FileVersion: $CRECTANGLE_VERSION" "project()'s version" \
        "InternalName: CRectangle" "the program's name" \
        "LegalCopyright: $copyright" "LICENSE's copyright line" \
        "OriginalFilename: $(basename "$CRECTANGLE")" "the exe's file name" \
        "ProductName: CRectangle" "the program's name" \
        "ProductVersion: $CRECTANGLE_VERSION" "project()'s version" | LC_ALL=C sort
    printf '%s\t%s\n' \
        "fixed FileVersion: $CRECTANGLE_VERSION.0" "project()'s version" \
        "fixed ProductVersion: $CRECTANGLE_VERSION.0" "project()'s version" \
        "manifest 1" "a manifest, resource 1" \
        "manifest assemblyIdentity: name=CRectangle version=$CRECTANGLE_VERSION.0 processorArchitecture=x86" \
        "the program's name, project()'s version, x86" \
        "manifest requestedExecutionLevel: asInvoker uiAccess=false" "run as its user, without UI access"
    for entry in "${windows_versions[@]}"; do
        [ "${entry% *}" = "$oldest" ] && from=1
        [ -z "$from" ] || printf 'manifest supportedOS: %s\tthe README: for Windows %s or later\n' "${entry#* }" "$oldest"
    done
    [ -n "$from" ] || echo "the README promises Windows '$oldest' or later, a version not known here" >&2
    printf "import: %s\tWindows' own DLLs\n" "${windows_dlls[@]}"
    printf 'symbols: 0\tstripped\n'
}

# Passes if file $2, of lines "KEY: VALUE" (or KEY alone), holds the lines
# of file $1, each "LINE<tab>SOURCE", in their order; else shows how they
# differ, as expect_same does under labels $3 and $4, each line followed by
# "# " and the source of its KEY in $1, or "# not expected". Either may be a
# pipe, read once.
expect_sourced() {
    cat "$1" >"$BATS_TEST_TMPDIR/sourced"
    expect_same <(sed 's/\t/  # /' "$BATS_TEST_TMPDIR/sourced") \
        <(awk -F'\t' 'function key(line) { sub(/: .*/, "", line); return line }
            NR == FNR { source[key($1)] = $2; next }
            { print $0 "  # " (key($0) in source ? source[key($0)] : "not expected") }' \
            "$BATS_TEST_TMPDIR/sourced" "$2") "$3" "$4"
}

# Passes if executable $1 reads back as expected_pe_info says.
expect_pe_info() {
    /usr/bin/python3 "$BATS_TEST_DIRNAME/pe_info.py" "$1" >"$BATS_TEST_TMPDIR/pe_info" || return 1
    expect_sourced <(expected_pe_info) "$BATS_TEST_TMPDIR/pe_info" \
        "what the exe must hold, and where each line comes from" "what tests/pe_info.py read from $(basename "$1")"
}
