# The project's own scripts and test helpers, where a fault would do harm
# elsewhere or hide another: each is run on a small stand-in of what it
# works on, never on the real thing.

setup() {
    load helpers
}

teardown() {
    stop_terminal
}

@test "stop-wineserver refuses to run without a prefix, and stops no server then" {
    local setting
    mkdir "$BATS_TEST_TMPDIR/bin"
    # A stand-in wineserver that records its calls and stops nothing.
    printf '#!/bin/sh\necho "wineserver $*" >>"%s"\n' "$BATS_TEST_TMPDIR/calls" \
        >"$BATS_TEST_TMPDIR/bin/wineserver"
    chmod +x "$BATS_TEST_TMPDIR/bin/wineserver"
    for setting in "-u WINEPREFIX" "WINEPREFIX="; do
        # shellcheck disable=SC2086 # the setting is env's option or assignment
        run env $setting PATH="$BATS_TEST_TMPDIR/bin:$PATH" "$BATS_TEST_DIRNAME/stop-wineserver"
        echo "env $setting: status $status: $output"
        [ "$status" -ne 0 ]
        [[ "$output" == *"WINEPREFIX is not set"* ]]
        [ ! -e "$BATS_TEST_TMPDIR/calls" ]
    done
    # With a prefix (one that was never made), it stops that prefix's server.
    run env WINEPREFIX="$BATS_TEST_TMPDIR/prefix" PATH="$BATS_TEST_TMPDIR/bin:$PATH" \
        "$BATS_TEST_DIRNAME/stop-wineserver"
    echo "with a prefix: $output"
    expect_status 0 "$status"
    expect_same <(printf 'wineserver %s\n' -k -w) "$BATS_TEST_TMPDIR/calls"
}

@test "lacks passes only when grep finds no line, not when it finds one or cannot search" {
    local args expected
    cd "$BATS_TEST_TMPDIR"
    printf '%s\n' one two >text
    while read -r expected args; do
        # shellcheck disable=SC2086 # grep's arguments, one a word
        if lacks $args; then
            echo "lacks $args: passed"
            [ "$expected" = passes ]
        else
            echo "lacks $args: failed"
            [ "$expected" = fails ]
        fi
    done <<'END'
passes -x three text
fails  -x two text
fails  -x three missing
fails  -E ( text
END
}

@test "workflows lists CMakePresets.json's workflows in its order, those with a package step, and one's steps" {
    mkdir -p "$BATS_TEST_TMPDIR/tree/tools"
    cp "$BATS_TEST_DIRNAME/../tools/workflows" "$BATS_TEST_TMPDIR/tree/tools/"
    cat >"$BATS_TEST_TMPDIR/tree/CMakePresets.json" <<'END'
{ "workflowPresets": [
    { "name": "lint", "steps": [{ "type": "configure", "name": "lint" }, { "type": "test", "name": "lint" }] },
    { "name": "deb-cross", "steps": [{ "type": "configure", "name": "deb-cross" }, { "type": "package", "name": "deb-cross-source" }] },
    { "name": "zip", "steps": [{ "type": "configure", "name": "zip" }, { "type": "package", "name": "zip-files" }] },
    { "name": "check", "steps": [{ "type": "configure", "name": "check" }] } ] }
END
    printf '%s\n' '# a comment' s390x '' mips64el >"$BATS_TEST_TMPDIR/tree/architectures.txt"
    local workflows=$BATS_TEST_TMPDIR/tree/tools/workflows
    expect_same <(printf '%s\n' lint deb-s390x deb-mips64el zip check) <("$workflows")
    expect_same <(printf '%s\n' deb-s390x deb-mips64el zip) <("$workflows" --packaging)
    expect_same <(printf '%s\n' "configure zip" "package zip-files") <("$workflows" --steps zip)
    expect_same <(printf '%s\n' "env CRECTANGLE_ARCH=mips64el" "configure deb-cross" "package deb-cross-source") \
        <("$workflows" --steps deb-mips64el)
    local status=0
    "$workflows" --steps missing >"$BATS_TEST_TMPDIR/out" 2>"$BATS_TEST_TMPDIR/err" || status=$?
    echo "--steps missing: status $status: $(cat "$BATS_TEST_TMPDIR/err")"
    [ "$status" -ne 0 ]
    [ ! -s "$BATS_TEST_TMPDIR/out" ]
}

# Calls cmake/require.cmake's crectangle_require_program, from a copy in a
# stand-in tree, for package $2 and tools $3 (one a word): with the tree's
# packages.txt a stand-in when $1 is "listed", none when it is "unlisted".
# PATH has stand-ins of the tools named "present-*". Prints what
# configuring tells the user: the program it found, or CMake's error in one
# line.
require_program() {
    local tree=$BATS_TEST_TMPDIR/$1
    if [ ! -d "$tree" ]; then
        mkdir -p "$tree/cmake"
        cp "$BATS_TEST_DIRNAME/../cmake/require.cmake" "$tree/cmake/"
        printf '%s\n' 'cmake_minimum_required(VERSION 3.25)' 'include(cmake/require.cmake)' \
            'separate_arguments(tools UNIX_COMMAND "${TOOLS}")' \
            'crectangle_require_program(FOUND "${PACKAGE}" ${tools})' 'message("found ${FOUND}")' \
            >"$tree/call.cmake"
    fi
    [ "$1" = unlisted ] || cat >"$tree/packages.txt" <<'END'
# A stand-in: the package, then what needs it. A comment names uidmap.
g++                  build
tesseract-ocr        test
tesseract-ocr-eng    test
wine                 test
wine32:i386          test
END
    (cd "$tree" && cmake -DPACKAGE="$2" -DTOOLS="$3" -P call.cmake 2>&1) |
        awk '/^found / { print } /^CMake Error/ { error = 1; next } /^Call Stack/ { error = 0 }
            error && NF { sub(/^ +/, ""); text = text (text == "" ? "" : " ") $0 }
            END { if (text != "") { gsub(/  +/, " ", text); print text } }'
}

@test "require.cmake finds a tool, fails on a package that packages.txt does not name, and names a missing tool's package and the command that installs it" {
    local bin=$BATS_TEST_TMPDIR/bin listed package tools said out tool
    mkdir "$bin"
    for tool in present-ocr present-wine present-strip present-gcc; do
        printf '#!/bin/sh\n' >"$bin/$tool"
        chmod +x "$bin/$tool"
    done
    PATH=$bin:$PATH
    # Whether packages.txt is there, the package and tools the caller names,
    # and what configuring says.
    while IFS='|' read -r listed package tools said; do
        out=$(require_program "$listed" "$package" "$tools")
        echo "$listed, $package ($tools): $out"
        [ "$out" = "$said" ] || { echo "expected: $said"; return 1; }
    done <<END
listed|tesseract-ocr|present-ocr|found $bin/present-ocr
listed|tesseract|present-ocr|present-ocr's package, tesseract, is not one packages.txt names
listed|tesseract-ocr-eng|absent-ocr present-ocr|found $bin/present-ocr
listed|uidmap|present-ocr|present-ocr's package, uidmap, is not one packages.txt names
listed|wine and wine32:i386|present-wine|found $bin/present-wine
listed|wine and wine32|present-wine|present-wine's package, wine32, is not one packages.txt names
listed|binutils|present-strip|found $bin/present-strip
listed|crossbuild-essential-armhf|present-gcc|found $bin/present-gcc
listed|g++|absent-c++ absent-g++|absent-c++ or absent-g++ not found. Install the Debian package g++, or run tools/need build (tools/run runs it), which installs what building needs.
listed|binutils|absent-strip|absent-strip not found. Install the Debian package binutils, or run tools/need build (tools/run runs it), which installs what building needs.
listed|tesseract-ocr|absent-ocr|absent-ocr not found. Install the Debian package tesseract-ocr, or run tools/need test (tools/test-all runs it), which installs everything the tests need.
unlisted|tesseract|present-ocr|found $bin/present-ocr
unlisted|g++|absent-g++|absent-g++ not found. Install the Debian package g++, or run tools/need test (tools/test-all runs it), which installs everything the tests need.
END
}

@test "image makes each image once, named after its release, variant and packages, and leaves none from a failed run" {
    local bin=$BATS_TEST_TMPDIR/bin tree="$BATS_TEST_TMPDIR/a tree ü" args expected outcome image status
    local cache=$tree/build/images
    mkdir -p "$bin" "$tree/tools"
    cp "$BATS_TEST_DIRNAME/../tools/image" "$tree/tools/"
    # A stand-in mmdebstrap that records its arguments (the scratch name's
    # process id left out) and whether it got descriptor 5, which its
    # caller holds open, writes its last argument, and fails when told to.
    cat >"$bin/mmdebstrap" <<'END'
#!/bin/sh
echo "$*" | sed 's/\.new[0-9]*\./.new./' >>"$CALLS"
if [ -e /dev/fd/5 ]; then echo "fd 5: open" >>"$CALLS"; else echo "fd 5: closed" >>"$CALLS"; fi
for last; do :; done
echo image >"$last"
[ -z "$FAIL" ]
END
    chmod +x "$bin/mmdebstrap"
    # Arguments, then whether mmdebstrap fails, what it is called with ("-":
    # not at all) and the image.
    while IFS='|' read -r -u 3 args outcome expected image; do
        rm -f "$BATS_TEST_TMPDIR/calls"
        status=0
        # shellcheck disable=SC2086 # the arguments, one a word
        CALLS=$BATS_TEST_TMPDIR/calls FAIL=${outcome#works} PATH="$bin:$PATH" \
            "$tree/tools/image" $args >"$BATS_TEST_TMPDIR/out" 5>/dev/null ||
            status=$?
        echo "$args ($outcome): status $status, printed $(cat "$BATS_TEST_TMPDIR/out"), mmdebstrap:" \
            "$(cat "$BATS_TEST_TMPDIR/calls" 2>/dev/null || echo "not run")"
        if [ "$expected" = - ]; then
            [ ! -e "$BATS_TEST_TMPDIR/calls" ]
        else
            expect_same <(printf '%s\n' "${expected//CACHE/$cache}" "fd 5: closed") "$BATS_TEST_TMPDIR/calls"
        fi
        if [ "$outcome" = works ]; then
            expect_status 0 "$status"
            expect_same <(echo "$cache/$image") "$BATS_TEST_TMPDIR/out"
            [ "$(cat "$cache/$image")" = image ]
        else
            [ "$status" -ne 0 ] && [ ! -s "$BATS_TEST_TMPDIR/out" ]
        fi
    done 3<<END
trixie minbase|fails|--quiet --variant=minbase trixie CACHE/trixie-minbase.tar.gz.new.tar.gz|
bookworm buildd|works|--quiet --variant=buildd bookworm CACHE/bookworm-buildd.tar.gz.new.tar.gz|bookworm-buildd.tar.gz
bookworm buildd|works|-|bookworm-buildd.tar.gz
bookworm minbase git dpkg-dev|works|--quiet --variant=minbase --include=git,dpkg-dev bookworm CACHE/bookworm-minbase+git+dpkg-dev.tar.gz.new.tar.gz|bookworm-minbase+git+dpkg-dev.tar.gz
END
    # Nothing but the images made: no part of the failed one.
    expect_listed <(printf '%s\n' bookworm-buildd.tar.gz bookworm-minbase+git+dpkg-dev.tar.gz) <(ls "$cache") "$cache"
}

@test "expect_status passes only on the status expected, and says what another means, as system() returns it where it may, as Windows reports it under Wine" {
    local host expected actual from message out
    # shellcheck disable=SC2154 # wait_bound: helpers.bash, loaded by setup
    while IFS='|' read -r host expected actual from message; do
        if out=$(CRECTANGLE_WINE=${host#linux} expect_status "$expected" "$actual" "the run" "$from"); then
            echo "$host, $expected, $actual ($from): passed"
            [ -z "$message" ]
        else
            echo "$host, $expected, $actual ($from): $out"
            [ "$out" = "$message" ]
        fi
    done <<END
linux|0|0||
linux|3|3|system|
linux|0|3||the run: status 3, not 0
linux|3|0||the run: status 0, not 3
linux|0|141||the run: status 141, not 0: 128 + 13, as the shell reports a process ended by SIGPIPE
linux|0|141|system|the run: status 141, not 0: 128 + 13, as the shell reports a process ended by SIGPIPE
linux|0|124||the run: status 124, not 0: timeout ended a run still going after $wait_bound s
linux|0|255||the run: status 255, not 0
linux|0|255|system|the run: status 255, not 0: -1, which system() returns when no interpreter can start
linux|0|15||the run: status 15, not 0
linux|0|15|system|the run: status 15, not 0: the wait status of an interpreter ended by SIGTERM, as system() returns it
wine|0|0||
wine|0|1||the run: status 1, not 0: the low byte of an exit code, as Wine passes on how Windows ends a program (it has no signals)
wine|0|1|system|the run: status 1, not 0: the low byte of the interpreter's exit code, as system() returns it on Windows and Wine passes it on
wine|0|141||the run: status 141, not 0: the low byte of an exit code, as Wine passes on how Windows ends a program (it has no signals); or 128 + 13, as the shell reports Wine ended by SIGPIPE
wine|0|255|system|the run: status 255, not 0: -1, which system() returns when no interpreter can start
wine|0|124|system|the run: status 124, not 0: timeout ended a run still going after $wait_bound s
wine|0|127||the run: status 127, not 0: the shell found no such command
END
}

# Passes if a helper that passed (status $1 is 0) said nothing ($2), or if
# one that failed said the lines $4... and those of $3 (separated by ";"),
# each a whole line; else names the line it lacks.
expect_shown() {
    local status=$1 out=$2 shown=$3 line
    shift 3
    echo "$out"
    if ((status == 0)); then
        [ -z "$shown$out" ]
        return
    fi
    [ -n "$shown" ] || { echo "it failed, where it should pass" && return 1; }
    IFS=';' read -ra shown <<<"$shown"
    for line in "$@" "${shown[@]}"; do
        grep -qxF -- "$line" <<<"$out" || { echo "it does not say: $line" && return 1; }
    done
}

@test "expect_same passes only on the same bytes, else shows how they differ, line ends too, under the labels given" {
    local expected actual shown out status
    # Expected and actual bytes (printf's escapes), and the lines that the
    # failure shows, separated by ";".
    while IFS='|' read -r expected actual shown; do
        status=0
        out=$(expect_same <(printf %b "$expected") <(printf %b "$actual") "the report (report.txt)" stdout) ||
            status=$?
        echo "$expected | $actual: status $status"
        expect_shown "$status" "$out" "$shown" "--- the report (report.txt)" "+++ stdout"
    done <<'END'
one\ntwo\n|one\ntwo\n|
one\ntwo\n|one\ntwX\n|-two$;+twX$
one\ntwo\n|one\ntwo|-two$;+two
one\r\ntwo\r\n|one\r\ntwo\n|-two^M$;+two$
one\n||stdout: empty;-one$
END
}

@test "expect_sourced passes on the lines expected, else shows each line that differs with the source of its key" {
    local actual shown out status
    printf '%s\t%s\n' "name: CRectangle" "the program's name" "version: 1.0" "project()'s version" \
        "stripped" "no symbols" >"$BATS_TEST_TMPDIR/expected"
    # The lines read, separated by ",", and the lines that the failure
    # shows, by ";".
    while IFS='|' read -r actual shown; do
        status=0
        out=$(expect_sourced "$BATS_TEST_TMPDIR/expected" <(tr , '\n' <<<"$actual") "the exe's facts" "the exe") ||
            status=$?
        echo "$actual: status $status"
        expect_shown "$status" "$out" "$shown" "--- the exe's facts" "+++ the exe"
    done <<'END'
name: CRectangle,version: 1.0,stripped|
name: CRectangle,version: 2.0,stripped|-version: 1.0  # project()'s version$;+version: 2.0  # project()'s version$
name: CRectangle,stripped|-version: 1.0  # project()'s version$
name: CRectangle,version: 1.0,stripped,debug: .debug_info|+debug: .debug_info  # not expected$
name: CRectangle,version: 1.0|-stripped  # no symbols$
END
}

@test "expect_listed passes on the same lines in any order, else names each that is lacking or there besides" {
    local expected actual said out
    # The lines of each list, separated by ",", and what a failure says,
    # by ";".
    while IFS='|' read -r expected actual said; do
        if out=$(expect_listed <(tr , '\n' <<<"$expected") <(tr , '\n' <<<"$actual") "the prefix"); then
            echo "$expected | $actual: passed"
            [ -z "$said" ]
        else
            echo "$expected | $actual: $out"
            [ "$out" = "$(tr ';' '\n' <<<"$said")" ]
        fi
    done <<'END'
bin/a,doc/b,man/c|man/c,bin/a,doc/b|
bin/a,doc/b,man/c|bin/a,man/c|the prefix lacks doc/b
bin/a,doc/b|bin/a,doc/b,doc/d|the prefix has doc/d, which it should not
bin/a,doc/b|doc/b,doc/d|the prefix lacks bin/a;the prefix has doc/d, which it should not
END
}

@test "expect_report passes only on status 0 with the report, in the host's line ends, then what its PAUSE writes" {
    local host wine expected output said out
    mkdir "$BATS_TEST_TMPDIR/bin"
    PATH=$BATS_TEST_TMPDIR/bin:$PATH
    CRECTANGLE_REPORT=$BATS_TEST_TMPDIR/report.txt
    printf '%s\n' one two >"$CRECTANGLE_REPORT"
    # The hosts' PAUSE: a command on PATH, and Wine's cmd.
    printf '#!/bin/sh\necho paused\n' >"$BATS_TEST_TMPDIR/bin/PAUSE"
    printf '#!/bin/sh\n[ "$*" = "cmd /c PAUSE" ] && printf "wine paused\\r\\n"\n' >"$BATS_TEST_TMPDIR/bin/wine"
    chmod +x "$BATS_TEST_TMPDIR/bin/PAUSE" "$BATS_TEST_TMPDIR/bin/wine"
    # The host, the run's status and output (printf's escapes), and a line
    # a failure shows.
    while IFS='|' read -r host expected output said; do
        wine=''
        [ "$host" = linux ] || wine=$BATS_TEST_TMPDIR/bin/wine
        printf %b "$output" >"$BATS_TEST_TMPDIR/out"
        if out=$(CRECTANGLE_WINE=$wine expect_report "$expected" "$BATS_TEST_TMPDIR/out"); then
            echo "$host, $expected, $output: passed"
            [ -z "$said" ]
        else
            echo "$host, $expected, $output: failed:"
            echo "$out"
            [ -n "$said" ]
            grep -qxF -- "$said" <<<"$out"
            [[ $said == "status "* ]] || grep -qF "(${CRECTANGLE_REPORT})" <<<"$out"
        fi
    done <<'END'
linux|0|one\ntwo\npaused\n|
linux|3|one\ntwo\npaused\n|status 3, not 0
linux|0|one\ntwo\n|-paused$
linux|0|paused\none\ntwo\n|+paused$
linux|0|one\ntwX\npaused\n|+twX$
wine|0|one\r\ntwo\r\nwine paused\r\n|
wine|0|one\ntwo\nwine paused\r\n|+one$
wine|0|one\r\ntwo\r\n|-wine paused^M$
END
}

@test "bounded passes a command's status on, and ends one still running at the bound, saying so" {
    local wait_bound command expected said
    while IFS='|' read -r wait_bound command expected said; do
        run bounded sh -c "$command"
        echo "bound $wait_bound s, $command: status $status: $output"
        [ "$status" -eq "$expected" ]
        [ "$output" = "$said" ]
    done <<'END'
120|exit 0|0|
120|exit 3|3|
120|kill -TERM $$|143|
1|exec sleep infinity|124|ended after 1 s: sh -c exec sleep infinity
END
}

@test "open_pipe_without_reader opens a pipe whose writes raise SIGPIPE" {
    local status=0
    open_pipe_without_reader
    env --default-signal=PIPE sh -c 'echo x' >&6 || status=$?
    expect_status 141 "$status"
}

@test "expect_screen passes once the terminal shows the lines expected, trailing blanks aside, else shows how they differ" {
    local lines said out
    cd "$BATS_TEST_TMPDIR"
    printf '#!/bin/sh\nprintf "one  \\n  two\\n"\nexit 3\n' >writes
    chmod +x writes
    run_in_terminal -e CRECTANGLE="$BATS_TEST_TMPDIR/writes"
    printf '%s\n' one '  two' '' 'status: 3' >shown
    expect_screen shown
    # Other screens expected (printf's escapes), and a line that the
    # failure shows.
    while IFS='|' read -r lines said; do
        printf %b "$lines" >other
        if out=$(expect_screen other 0); then
            echo "$lines: passed"
            return 1
        fi
        echo "$lines: failed:"
        echo "$out"
        grep -qxF -- "$said" <<<"$out"
    done <<'END'
one\ntwo\n\nstatus: 3\n|+  two$
one\n  two\n\nstatus: 0\n|+status: 3$
one\n  two\nstatus: 3\n|+$
one  \n  two\n\nstatus: 3\n|-one  $
END
}

# Defines here the functions $2... of the test file $1, as it defines them.
load_functions() {
    local file=$BATS_TEST_DIRNAME/$1 name
    shift
    for name; do
        eval "$(sed -n "/^$name() {\$/,/^}\$/p" "$file")"
        declare -F "$name" >/dev/null
    done
}

@test "linux.bats reads what its stand-in PAUSE recorded: whether it ran, had returned, and found each signal ignored" {
    local mask pipe xfsz
    load_functions linux.bats expect_pause_ran handling_at_pause
    run expect_pause_ran
    [ "$status" -eq 1 ]
    [ "$output" = "PAUSE never ran" ]
    printf 'SigIgn:\t0000000000000000\n' >"$BATS_TEST_TMPDIR/sigign"
    expect_pause_ran
    run expect_pause_ran returned
    [ "$status" -eq 1 ]
    [ "$output" = "PAUSE had not returned when the program ended" ]
    touch "$BATS_TEST_TMPDIR/returned"
    expect_pause_ran returned
    # /proc's mask of ignored signals, and the handling of SIGPIPE (13) and
    # SIGXFSZ (25) it says.
    while read -r mask pipe xfsz; do
        printf 'SigIgn:\t%s\n' "$mask" >"$BATS_TEST_TMPDIR/sigign"
        echo "$mask: SIGPIPE $(handling_at_pause PIPE), SIGXFSZ $(handling_at_pause XFSZ)"
        [ "$(handling_at_pause PIPE)" = "$pipe" ]
        [ "$(handling_at_pause XFSZ)" = "$xfsz" ]
    done <<'END'
0000000000000000 default default
0000000000001000 ignored default
0000000001000000 default ignored
fffffffffeffefff default default
0000000001001000 ignored ignored
END
}

@test "packages.bats lists the files below a folder, and passes only on the modes meant and on CR LF copies" {
    local tree=$BATS_TEST_TMPDIR/tree path mode below outcome copy
    load_functions packages.bats files_below expect_modes expect_crlf_copy
    mkdir -p "$tree/bin" "$tree/doc"
    printf '%s\n' one two >"$tree/doc/README"
    printf 'one\r\ntwo\r\n' >"$tree/README.txt"
    touch "$tree/bin/program"
    chmod 0755 "$tree" "$tree/bin" "$tree/doc" "$tree/bin/program"
    chmod 0644 "$tree/doc/README" "$tree/README.txt"
    expect_same <(printf '%s\n' README.txt bin/program doc/README) <(files_below "$tree")
    expect_modes "$tree"
    # A path below the tree given another mode, whether expect_modes looks
    # only below the tree, and whether it passes then.
    while read -r path mode below outcome; do
        chmod "$mode" "$tree/$path"
        if expect_modes "$tree" "$below"; then
            echo "$path $mode, $below: passed"
            [ "$outcome" = passes ]
        else
            echo "$path $mode, $below: failed"
            [ "$outcome" = fails ]
        fi
        chmod "$([ -f "$tree/$path" ] && [ "$path" != bin/program ] && echo 0644 || echo 0755)" "$tree/$path"
    done <<'END'
doc/README  0664 -     fails
bin/program 0744 -     fails
doc/README  0600 -     fails
doc         0775 -     fails
.           0700 -     fails
.           0700 below passes
END
    # Copies of doc/README (printf's escapes), and whether they pass.
    while IFS='|' read -r copy outcome; do
        printf %b "$copy" >"$tree/README.txt"
        if expect_crlf_copy "$tree/doc/README" "$tree/README.txt"; then
            echo "copy $copy: passed"
            [ "$outcome" = passes ]
        else
            echo "copy $copy: failed"
            [ "$outcome" = fails ]
        fi
    done <<'END'
one\r\ntwo\r\n|passes
one\ntwo\n|fails
one\r\ntwX\r\n|fails
one\r\ntwo\n|fails
END
}

@test "docs.bats's expect_agree passes only on the same words in any order, none lacking or besides, else says both" {
    local named source said out
    load_functions docs.bats expect_agree
    # What the document names, what the source has, and what a failure says.
    while IFS='|' read -r named source said; do
        if out=$(expect_agree README.md releases "$named" tools/releases.sh "$source"); then
            echo "\"$named\" | \"$source\": passed"
            [ -z "$said" ]
        else
            echo "\"$named\" | \"$source\": $out"
            [ "$out" = "$said" ]
        fi
    done <<'END'
12 13|12 13|
13 12 13|12  13|
12|12 13|README.md gives the releases as "12"; tools/releases.sh has "12 13"
12 13 14|12 13|README.md gives the releases as "12 13 14"; tools/releases.sh has "12 13"
12 14|12 13|README.md gives the releases as "12 14"; tools/releases.sh has "12 13"
|12 13|README.md gives the releases as ""; tools/releases.sh has "12 13"
||README.md gives the releases as ""; tools/releases.sh has ""
12|  |README.md gives the releases as "12"; tools/releases.sh has ""
END
}

# What a wait repeats: a look that finds the state can no longer come, and
# one that never finds it.
cannot_come() {
    final="it cannot come"
    return 1
}

@test "wait_until gives up as soon as its state can no longer come, else at its bound, saying which" {
    SECONDS=0
    run wait_until 60 cannot_come
    echo "status $status: $output"
    [ "$status" -eq 1 ]
    [[ "$output" == "gave up waiting after "[01]" s: it cannot come" ]]
    run wait_until 1 false
    echo "status $status: $output"
    [ "$status" -eq 1 ]
    [[ "$output" == "gave up waiting after "[12]" s (the bound)" ]]
    ((SECONDS < 10))
}

@test "output_is calls output final once it ends with the expected last line, not before" {
    local actual outcome
    cd "$BATS_TEST_TMPDIR"
    printf '%s\n' one two prompt >expected
    while read -r actual outcome; do
        tr , '\n' <<<"$actual" >actual
        final=''
        if output_is expected actual; then
            echo "$actual: passed"
            [ "$outcome" = passes ]
        else
            echo "$actual: failed, final: $final"
            [ "$outcome" = "$([ -n "$final" ] && echo final || echo waits)" ]
        fi
    done <<'END'
one,two,prompt passes
one waits
one,two waits
one,too,prompt final
one,two,prompt,prompt final
END
}

# Makes the directory tree, holding a copy of tools/need that reads the
# subordinate ids of the tree's ids/subuid and ids/subgid for /etc's, and a
# packages.txt and architectures.txt of the test's own; and in bin the
# stand-ins it runs with, which read what they are to say from STAND_IN_*
# in the environment: id says the user is $STAND_IN_USER, of ids
# $STAND_IN_UID and $STAND_IN_GID; dpkg-query gives each package the state
# that the file states ("package state" lines) gives it; sudo -n runs only
# where $STAND_IN_SUDO is nopassword, and sudo runs what it is given;
# apt-get, dpkg and usermod do nothing. Each but id and dpkg-query records
# its call in the file calls.
need_tree() {
    local tool
    mkdir -p tree/tools tree/ids bin tools
    sed 's|/etc/sub|ids/sub|g' "$BATS_TEST_DIRNAME/../tools/need" >tree/tools/need
    chmod +x tree/tools/need
    lacks -F /etc/ tree/tools/need
    lacks -E '/(apt-get|dpkg|usermod|sudo)\b' tree/tools/need
    printf '%s\n' 'cmake build' 'tmux test' 'bats test' 'lintian test' 'reuse test' \
        'wine32:i386 test' 'ci-only ci' >tree/packages.txt
    printf '%s\n' '# the one architecture' s390x >tree/architectures.txt
    for tool in awk cat dirname env grep paste sed sort sh; do
        ln -s "$(command -v "$tool")" tools/
    done
    cat >bin/id <<'END'
#!/bin/sh
case $1 in
-un) echo "$STAND_IN_USER" ;;
-u) echo "$STAND_IN_UID" ;;
-g) echo "$STAND_IN_GID" ;;
*) exit 2 ;;
esac
END
    cat >bin/dpkg-query <<'END'
#!/bin/sh
# shellcheck disable=SC2016 # dpkg-query's format, as tools/need gives it
[ "$1 $2" = '-W -f=${db:Status-Status}' ] || exit 2
awk -v package="$3" '$1 == package { printf "%s", $2; found = 1 } END { exit !found }' "$STAND_IN_DIR/states"
END
    cat >bin/sudo <<'END'
#!/bin/sh
if [ "$1" = -n ]; then
    [ "$STAND_IN_SUDO" = nopassword ] && exit 0
    echo "sudo: a password is required" >&2
    exit 1
fi
echo "sudo $*" >>"$STAND_IN_DIR/calls"
exec "$@"
END
    for tool in apt-get dpkg usermod; do
        printf '#!/bin/sh\necho "%s $*" >>"$STAND_IN_DIR/calls"\n' "$tool" >"bin/$tool"
    done
    chmod +x bin/*
}

# Runs the tree's tools/need test with the stand-ins of bin but those named
# ($@), on a PATH that holds them and the few real tools tools/need reads
# with, and nothing else, so that no real apt-get, dpkg, usermod or sudo can
# run. Its standard input is a terminal where $stdin is tty, else
# /dev/null; its output is in out and err, its status in status.
need_run() {
    local tool
    rm -rf path calls && mkdir path
    for tool in bin/*; do
        [[ " $* " == *" ${tool#bin/} "* ]] || ln -s "$PWD/$tool" path/
    done
    status=0
    if [ "$stdin" = tty ]; then
        env PATH="$PWD/path:$PWD/tools" SHELL=/bin/sh "$(command -v script)" -qec \
            'tree/tools/need test >out 2>err' /dev/null </dev/null >/dev/null || status=$?
    else
        env PATH="$PWD/path:$PWD/tools" sh -c 'tree/tools/need test >out 2>err' </dev/null || status=$?
    fi
}

@test "need names what is missing, installs it as root or through sudo where it can ask or needs none, else prints the one command that does" {
    local packages subids user sudo stdin does expected named install commands=()
    local apt='apt-get -o DPkg::Lock::Timeout=600' ids='usermod --add-subuids 331072-396607 --add-subgids 331072-396607'
    cd "$BATS_TEST_TMPDIR"
    need_tree
    export STAND_IN_DIR=$PWD STAND_IN_USER STAND_IN_UID STAND_IN_GID STAND_IN_SUDO
    # The packages' states: each installed, or one of each state, or no
    # dpkg and apt-get at all; whether the user has subordinate ids (no: only
    # other users have; partial: uids only, and subgid's owner is the
    # user's group); the user; sudo; standard input; then what tools/need
    # does, and its status.
    while read -r packages subids user sudo stdin does expected; do
        echo "$packages packages, subordinate ids $subids, $user, sudo $sudo, stdin $stdin:"
        STAND_IN_USER=$user STAND_IN_UID=1000 STAND_IN_GID=2000 STAND_IN_SUDO=$sudo
        [ "$user" != root ] || STAND_IN_UID=0 STAND_IN_GID=0
        case $packages in
        installed)
            printf '%s installed\n' cmake tmux bats lintian reuse wine32:i386 ci-only \
                crossbuild-essential-s390x libstdc++6:s390x >states
            named='' commands=()
            ;;
        mixed)
            # reuse is one that dpkg does not know.
            printf '%s\n' 'cmake installed' 'tmux not-installed' 'bats config-files' \
                'lintian half-installed' 'wine32:i386 installed' 'ci-only not-installed' \
                'crossbuild-essential-s390x installed' 'libstdc++6:s390x not-installed' >states
            named='tmux bats lintian reuse libstdc++6:s390x'
            commands=('dpkg --add-architecture s390x' "$apt update" "$apt install -y --no-install-recommends $named")
            ;;
        no-dpkg)
            named='cmake tmux bats lintian reuse wine32:i386 crossbuild-essential-s390x libstdc++6:s390x'
            commands=('dpkg --add-architecture i386' 'dpkg --add-architecture s390x' "$apt update"
                "$apt install -y --no-install-recommends $named")
            ;;
        esac
        case $subids in
        yes) printf '%s\n' alice:100000:65536 "$user:165536:65536" >tree/ids/subuid
            printf '%s\n' alice:100000:65536 "$STAND_IN_UID:165536:65536" >tree/ids/subgid ;;
        no) printf '%s\n' alice:100000:65536 4000:165536:65536 >tree/ids/subuid
            printf '%s\n' alice:100000:65536 bob:231072:100000 >tree/ids/subgid ;;
        partial) printf '%s\n' alice:100000:65536 "$user:165536:65536" >tree/ids/subuid
            printf '%s\n' alice:100000:65536 "$STAND_IN_GID:231072:100000" >tree/ids/subgid ;;
        esac
        if [ "$subids" != yes ]; then
            named="${named:+$named, and }subordinate ids for $user"
            commands+=("$ids $user")
        fi
        install=$(printf '%s && ' "${commands[@]}")
        install=${install% && }

        # shellcheck disable=SC2046 # the stand-ins left out, one a word
        need_run $([ "$sudo" != none ] || echo sudo) $([ "$packages" != no-dpkg ] || echo apt-get dpkg dpkg-query)
        touch calls
        : >want_out
        : >want_err
        : >want_calls
        case $does in
        installs | sudo-installs)
            echo "Installing: $named" >want_out
            [ "$does" = installs ] || echo "sudo env DEBIAN_FRONTEND=noninteractive sh -c $install" >want_calls
            printf '%s\n' "${commands[@]}" >>want_calls
            ;;
        root-command) printf '%s\n' "Missing: $named" "This one command, run as root, installs them all:" \
            "  $install" >want_err ;;
        sudo-command) printf '%s\n' "Missing: $named" \
            "This one command installs them all (sudo asks for a password at a terminal):" \
            "  sudo sh -c '$install'" >want_err ;;
        debian-command) printf '%s\n' "Missing: $named" \
            "These are Debian packages; on Debian, this one command installs them all as root:" \
            "  $install" >want_err ;;
        esac
        expect_same want_out out "stdout expected" stdout
        expect_same want_err err "stderr expected" stderr
        expect_same want_calls calls "the installing calls expected" "the calls made"
        expect_status "$expected" "$status" "tools/need test"
    done <<'END'
installed yes     dev  password   -   nothing        0
mixed     yes     root password   -   installs       0
mixed     no      root none       -   installs       0
installed no      dev  nopassword -   sudo-installs  0
mixed     partial dev  nopassword -   sudo-installs  0
mixed     yes     dev  password   tty sudo-installs  0
mixed     yes     dev  password   -   sudo-command   1
mixed     no      dev  none       tty root-command   1
installed partial dev  none       -   root-command   1
no-dpkg   yes     root none       -   debian-command 1
END
}

@test "test-all stops at once on a machine whose Debian release tools/releases.sh does not list, naming the release and that file" {
    local release listed outcome
    cd "$BATS_TEST_TMPDIR"
    release=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
    echo "this machine's release (/etc/os-release): $release"
    [ -n "$release" ]
    mkdir -p tree/tools
    cp "$BATS_TEST_DIRNAME/../tools/test-all" tree/tools/
    # A stand-in tools/need: it records that the run got that far, and ends it.
    printf '#!/bin/sh\necho "need $*" >>"%s/calls"\nexit 3\n' "$PWD" >tree/tools/need
    chmod +x tree/tools/need
    # The releases listed, and whether test-all stops before tools/need.
    while IFS='|' read -r listed outcome; do
        sed "s/^releases=.*/releases='$listed'/" "$BATS_TEST_DIRNAME/../tools/releases.sh" >tree/tools/releases.sh
        grep -qx "releases='$listed'" tree/tools/releases.sh
        rm -f calls
        run tree/tools/test-all
        echo "releases $listed: status $status: $output; calls: $(cat calls 2>/dev/null)"
        case $outcome in
        stops)
            expect_status 1 "$status" "tools/test-all"
            [ "${#lines[@]}" -eq 1 ]
            [[ ${lines[0]} == *" $release "* && ${lines[0]} == *tools/releases.sh* ]]
            [ ! -e calls ] && [ ! -e tree/build ]
            ;;
        goes-on)
            expect_status 3 "$status" "tools/test-all"
            [ "$(cat calls)" = "need test" ]
            ;;
        esac
    done <<END
hamm slink|stops
hamm $release|goes-on
END
}

@test "the source archive's staging outside git copies the tree's files, and enters no build directory nor a link" {
    local tree=$BATS_TEST_TMPDIR/tree stage=$BATS_TEST_TMPDIR/stage binary expected
    load_functions packages.bats files_below
    mkdir -p "$tree/src" "$tree/build/release" "$tree/out" "$BATS_TEST_TMPDIR/elsewhere"
    echo program >"$tree/src/main.cpp"
    echo licence >"$tree/LICENSE"
    # A link to a file of the tree is staged as that file.
    ln -s ../LICENSE "$tree/src/LICENSE"
    touch "$tree/build/release/CMakeCache.txt" "$tree/out/CMakeCache.txt"
    # build/ holds a link to /, as a Wine prefix's drive Z: is; and a link
    # to a directory out of the tree is not followed.
    ln -s / "$tree/build/root"
    mkdir "$BATS_TEST_TMPDIR/outside"
    touch "$BATS_TEST_TMPDIR/outside/file"
    ln -s ../outside "$tree/outside"
    # The build directory that packages (in build/, elsewhere in the tree,
    # out of it, the tree itself), and the files staged, separated by ",".
    while IFS='|' read -r binary expected; do
        rm -rf "$stage"
        echo "the build in $binary:"
        bounded cmake -D CPACK_CRECTANGLE_SOURCE_DIR="$tree" -D CPACK_CRECTANGLE_BINARY_DIR="$tree/$binary" \
            -D CMAKE_INSTALL_PREFIX="$stage" -P "$BATS_TEST_DIRNAME/../packaging/source-files.cmake"
        expect_same <(tr , '\n' <<<"$expected") <(files_below "$stage") "the tree's files" staged
    done <<'END'
build/release|LICENSE,out/CMakeCache.txt,src/LICENSE,src/main.cpp
out|LICENSE,src/LICENSE,src/main.cpp
../elsewhere|LICENSE,out/CMakeCache.txt,src/LICENSE,src/main.cpp
.|LICENSE,out/CMakeCache.txt,src/LICENSE,src/main.cpp
END
    cmp "$tree/LICENSE" "$stage/src/LICENSE"
}

@test "run-test ends what the command left, in any session or environment, spares Wine's servers but with --none-left, which names them and fails" {
    local options code expected pid pids name
    cp "$(command -v sleep)" "$BATS_TEST_TMPDIR/wineserver"
    # Leaves a daemon in a session of its own, a process without
    # environment and a wineserver running, and exits with status $1.
    cat >"$BATS_TEST_TMPDIR/leaves" <<END
#!/bin/sh
exec >/dev/null 2>&1
setsid sleep 600 & echo \$! >"$BATS_TEST_TMPDIR/pids"
env -i sleep 600 & echo \$! >>"$BATS_TEST_TMPDIR/pids"
"$BATS_TEST_TMPDIR/wineserver" 600 & echo \$! >>"$BATS_TEST_TMPDIR/pids"
exit "\$1"
END
    chmod +x "$BATS_TEST_TMPDIR/leaves"
    while IFS='|' read -r options code expected; do
        # shellcheck disable=SC2086 # no option or one
        run env -u CRECTANGLE_TEST_TIMEOUT "$BATS_TEST_DIRNAME/run-test" $options "$BATS_TEST_TMPDIR/leaves" "$code"
        echo "${options:-no option}, exit $code: status $status: $output"
        [ "$status" -eq "$expected" ]
        mapfile -t pids <"$BATS_TEST_TMPDIR/pids"
        for pid in "${pids[@]}"; do
            name=$(basename "$(readlink "/proc/$pid/exe" 2>/dev/null)")
            if [ -z "$options" ] && [ "$pid" = "${pids[2]}" ]; then
                kill "$pid" # spared
                [ -z "$output" ]
            else
                ended "$pid" || { echo "left running: $pid $name"; return 1; }
                [ -z "$options" ] || grep -q "^run-test: left running: $pid " <<<"$output"
            fi
        done
    done <<'END'
|0|0
|3|3
--none-left|0|1
--none-left|3|3
END
}

@test "run-test ends what the command started when its first process is killed outright" {
    local run_test pid
    "$BATS_TEST_DIRNAME/run-test" sh -c "setsid sleep 600 & echo \$! >'$BATS_TEST_TMPDIR/pid'; wait" &
    run_test=$!
    wait_for test -s "$BATS_TEST_TMPDIR/pid"
    pid=$(cat "$BATS_TEST_TMPDIR/pid")
    kill -KILL "$run_test"
    wait_for ended "$pid" || {
        echo "still running: $pid $(tr '\0' ' ' <"/proc/$pid/cmdline")"
        return 1
    }
}

@test "wait-bound.sh's wait and bound work under sh too, for the sh scripts that source it" {
    local script expected said
    # What sh runs after sourcing it, the status expected and what it says.
    while IFS='|' read -r script expected said; do
        run sh -c ". '$BATS_TEST_DIRNAME/wait-bound.sh'; $script"
        echo "$script: status $status: $output"
        [ "$status" -eq "$expected" ]
        # shellcheck disable=SC2053 # $said is a pattern
        [[ "$output" == $said ]]
    done <<'END'
n=0; third() { n=$((n + 1)); [ $n -ge 3 ]; }; wait_for third && echo "passed at look $n"|0|passed at look 3
wait_until 1 false|1|gave up waiting after [12] s (the bound)
cannot() { final=gone; false; }; wait_for cannot|1|gave up waiting after [01] s: gone
wait_bound=1; bounded sleep 5|124|ended after 1 s: sleep 5
bounded sh -c 'exit 3'|3|
END
}
