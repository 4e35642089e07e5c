# The project's own scripts and test helpers, where a fault would do harm
# elsewhere or hide another: each is run on a small stand-in of what it
# works on, never on the real thing.

setup() {
    load helpers
}

teardown() {
    stop_terminal
}

# Runs check-reproducible's as() from the directory
# $BATS_TEST_TMPDIR/caller, as the script runs it (sh -eu, under ||), with
# the builders' table stubbed: the builder's umask is $AS_UMASK and its
# tree $AS_TREE. The command prints where it ran and with which umask.
as_stubbed() {
    {
        sed -n '/^as() {$/,/^}$/p' "$BATS_TEST_DIRNAME/../.ci/check-reproducible"
        cat <<'END'
work=/nonexistent
field() {
    case $2 in
    umask) echo "$AS_UMASK" ;;
    zone) echo UTC ;;
    user) echo root ;;
    *) echo - ;;
    esac
}
tree_dir() { echo "$AS_TREE"; }
as builder 'echo "ran in $(pwd), umask $(umask)"' || echo "as failed: $?"
END
    } >"$BATS_TEST_TMPDIR/as"
    (cd "$BATS_TEST_TMPDIR/caller" && sh -eu "$BATS_TEST_TMPDIR/as")
}

@test "check-reproducible runs a builder's command in its tree with its umask, and not at all when it cannot have either" {
    local tree umask outcome out
    mkdir "$BATS_TEST_TMPDIR/caller" "$BATS_TEST_TMPDIR/tree"
    while read -r tree umask outcome; do
        out=$(AS_TREE=$BATS_TEST_TMPDIR/$tree AS_UMASK=$umask as_stubbed 2>"$BATS_TEST_TMPDIR/err")
        echo "tree $tree, umask $umask: $out ($(cat "$BATS_TEST_TMPDIR/err"))"
        case $outcome in
        runs) [ "$out" = "ran in $BATS_TEST_TMPDIR/tree, umask 0$umask" ] ;;
        refused) [[ "$out" == "as failed: "[1-9]* ]] ;;
        esac
    done <<'END'
tree    027 runs
tree    077 runs
missing 022 refused
tree    9   refused
END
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

@test "expect_status passes only on the status expected, and says what another means, as system() returns it where it may" {
    local expected actual from message out
    # shellcheck disable=SC2154 # wait_bound: helpers.bash, loaded by setup
    while IFS='|' read -r expected actual from message; do
        if out=$(expect_status "$expected" "$actual" "the run" "$from"); then
            echo "$expected, $actual ($from): passed"
            [ -z "$message" ]
        else
            echo "$expected, $actual ($from): $out"
            [ "$out" = "$message" ]
        fi
    done <<END
0|0||
3|3|system|
0|3||the run: status 3, not 0
3|0||the run: status 0, not 3
0|141||the run: status 141, not 0: 128 + 13, as the shell reports a process ended by SIGPIPE
0|141|system|the run: status 141, not 0: 128 + 13, as the shell reports a process ended by SIGPIPE
0|124||the run: status 124, not 0: timeout ended a run still going after $wait_bound s
0|255||the run: status 255, not 0
0|255|system|the run: status 255, not 0: -1, which system() returns when no interpreter can start
0|15||the run: status 15, not 0
0|15|system|the run: status 15, not 0: the wait status of an interpreter ended by SIGTERM, as system() returns it
END
}

@test "expect_same passes only on the same bytes, else shows how they differ, line ends too, under the labels given" {
    local expected actual shown line out
    # Expected and actual bytes (printf's escapes), and the lines that the
    # failure shows, separated by ";".
    while IFS='|' read -r expected actual shown; do
        if out=$(expect_same <(printf %b "$expected") <(printf %b "$actual") "the report (report.txt)" stdout); then
            echo "$expected | $actual: passed"
            [ -z "$shown$out" ]
        else
            echo "$expected | $actual: failed:"
            echo "$out"
            [ -n "$shown" ]
            IFS=';' read -ra shown <<<"$shown"
            for line in "--- the report (report.txt)" "+++ stdout" "${shown[@]}"; do
                grep -qxF -- "$line" <<<"$out"
            done
        fi
    done <<'END'
one\ntwo\n|one\ntwo\n|
one\ntwo\n|one\ntwX\n|-two$;+twX$
one\ntwo\n|one\ntwo|-two$;+two
one\r\ntwo\r\n|one\r\ntwo\n|-two^M$;+two$
one\n||stdout: empty;-one$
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
        run "$BATS_TEST_DIRNAME/run-test" $options "$BATS_TEST_TMPDIR/leaves" "$code"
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
