# The Windows program in its own console window, as a person meets it:
# what the window shows, and that it stays open until a key.

setup() {
    load console
    start_display "$BATS_TEST_TMPDIR"
    start_wine
}

teardown() {
    stop_console
}

@test "the console window shows the report and the prompt, stays open, and one key ends it with status 0" {
    local status=0
    SECONDS=0
    open_console
    # shellcheck disable=SC2154 # open_console (console.bash, loaded by setup) sets it
    echo "window $console_window after ${SECONDS}s"
    wait_for_report "$BATS_TEST_TMPDIR/window.png"
    if [ -n "${CRECTANGLE_CONSOLE_HOLD:-}" ]; then
        # .ci/check-interrupts holds the test here, with its X server,
        # wineserver and window up, for a CTest timeout to end it
        # (TIMEOUT_AFTER_MATCH in tests/CMakeLists.txt).
        echo "# holding the window open" >&3
        # shellcheck disable=SC2154 # wait-bound.sh, which console.bash loads, sets it
        sleep "$wait_bound"
        echo "not ended by a timeout $wait_bound s into the hold"
        return 1
    fi

    focus_console
    sleep 2
    kill -0 "$console_pid" # still waiting, its window open

    xdotool key x
    wait_for ended "$console_pid" || {
        echo "still open after the key"
        return 1
    }
    wait "$console_pid" || status=$?
    console_pid=''
    echo "ended after ${SECONDS}s"
    expect_status 0 "$status"
}
