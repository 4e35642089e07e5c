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
    local status=0 tries
    SECONDS=0
    open_console
    # shellcheck disable=SC2154 # open_console (console.bash, loaded by setup) sets it
    echo "window $console_window after ${SECONDS}s"
    wait_for_report "$BATS_TEST_TMPDIR/window.png"

    focus_console
    sleep 2
    kill -0 "$console_pid" # still waiting, its window open

    xdotool key x
    for ((tries = 0; tries < 50; tries++)); do
        kill -0 "$console_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$console_pid" 2>/dev/null; then
        echo "still open 5s after the key"
        return 1
    fi
    wait "$console_pid" || status=$?
    console_pid=''
    echo "status $status after ${SECONDS}s"
    [ "$status" -eq 0 ]
}
