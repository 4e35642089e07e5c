# The project's own scripts and test helpers, where a fault would do harm
# elsewhere or hide another: each is run on a small stand-in of what it
# works on, never on the real thing.

setup() {
    load helpers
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

@test "expect_status passes only on the status expected, and says what another means" {
    local expected actual message out
    # shellcheck disable=SC2154 # wait_bound: helpers.bash, loaded by setup
    while IFS='|' read -r expected actual message; do
        if out=$(expect_status "$expected" "$actual" "the run"); then
            echo "$expected, $actual: passed"
            [ -z "$message" ]
        else
            echo "$expected, $actual: $out"
            [ "$out" = "$message" ]
        fi
    done <<END
0|0|
3|3|
0|3|the run: status 3, not 0
3|0|the run: status 0, not 3
0|141|the run: status 141, not 0: 128 + 13, as the shell reports a process ended by SIGPIPE
0|124|the run: status 124, not 0: timeout ended a run still going after $wait_bound s
0|255|the run: status 255, not 0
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
