#!/bin/sh
# How long a test or a check waits, by the clock, for a state it needs (a
# program run to end, output, a screen or a window to show, a process to
# start or end): a bound for a hang, far above what it takes on a loaded
# machine. The tests' CTest timeout is a multiple of it (the end of
# tests/CMakeLists.txt). Sourced by tests/helpers.bash and by the checks
# that wait.
# shellcheck disable=SC2034 # read by those that source it
wait_bound=120
