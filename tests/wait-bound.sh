#!/bin/sh
# How long a test or a check waits, by the clock, for a state it needs (a
# program run to end, output, a screen or a window to show, a process to
# start or end), and the one way it waits: a bound for a hang, far above
# what it takes on a loaded machine. The tests' CTest timeout is a multiple
# of it (the end of tests/CMakeLists.txt). Sourced by tests/helpers.bash
# and by every script that waits, sh or bash.
# shellcheck disable=SC2034 # read by those that source it
wait_bound=120
# The bound of a wait each look of which does much (an OCR of a window), or
# that a whole step precedes (a new Wine prefix's boot, a package build).
# shellcheck disable=SC2034 # read by those that source it
long_bound=$((wait_bound * 8))

# Runs command $2... until it passes, for at most $1 seconds by the clock;
# fails if it never did, and says when it gave up. A command that sees
# that what it waits for can no longer come (the process it comes from has
# ended, or the output is final and not the one awaited) sets `final` to
# what it saw, and the wait fails at once.
wait_until() {
    wait_start=$(date +%s)
    wait_end=$((wait_start + $1))
    shift
    final=''
    until "$@"; do
        if [ -n "$final" ]; then
            echo "gave up waiting after $(($(date +%s) - wait_start)) s: $final"
            return 1
        fi
        if [ "$(date +%s)" -ge "$wait_end" ]; then
            echo "gave up waiting after $(($(date +%s) - wait_start)) s (the bound)"
            return 1
        fi
        sleep 0.1
    done
}

# wait_until with the bound of a wait.
wait_for() {
    wait_until "$wait_bound" "$@"
}

# Runs a command, ended if it still runs after wait_bound seconds; says so
# if that fires.
bounded() {
    bounded_status=0
    timeout "$wait_bound" "$@" || bounded_status=$?
    [ "$bounded_status" -ne 124 ] || echo "ended after $wait_bound s: $*" >&2
    return "$bounded_status"
}
