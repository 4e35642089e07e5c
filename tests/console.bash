# The Windows program in a console window of its own, as a double-click
# opens it: a virtual X server (Xvfb), a Wine prefix whose wineserver is
# started under that display, and `wine start /wait`, which opens a new
# console window for the program and returns its exit status.
# Used by tests/console.bats and tools/screenshot.
#   CRECTANGLE         the executable
#   CRECTANGLE_WINE    the Wine that runs it
#   CRECTANGLE_REPORT  the report it writes (tests/report.txt)
#   WINEPREFIX         a prefix for the window alone: a wineserver started
#                      without a display cannot draw a window later

# Wine runs without TMPDIR (tests/stop-wineserver says why).
unset TMPDIR
console_dir=$(dirname "${BASH_SOURCE[0]}")

# Starts Xvfb on a free display and points DISPLAY at it; $1 is a directory
# for its files.
start_display() {
    rm -f "$1/display"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$1/display" \
        </dev/null >"$1/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        grep -q '^[0-9]' "$1/display" 2>/dev/null && break
        sleep 0.1
    done
    DISPLAY=:$(head -n 1 "$1/display")
    export DISPLAY
    xdpyinfo >/dev/null
}

# Starts the prefix's wineserver under the display and brings the prefix up
# to date (tests/start-wineserver).
start_wine() {
    wine_started=1
    "$console_dir/start-wineserver"
}

# Opens the program in a console window: sets console_pid (the process
# whose exit is the program's) and console_window (its X window).
open_console() {
    # start takes the program by its Windows path, which must fit in 260
    # characters: the program's directory is the prefix's drive P:.
    ln -sfn "$(dirname "$CRECTANGLE")" "$WINEPREFIX/dosdevices/p:"
    "$CRECTANGLE_WINE" start /wait "p:\\$(basename "$CRECTANGLE")" </dev/null >/dev/null 2>&1 &
    console_pid=$!
    local tries
    for ((tries = 0; tries < 300; tries++)); do
        console_window=$(xdotool search --onlyvisible --classname '^conhost\.exe$' 2>/dev/null |
            head -n 1 || true)
        [ -n "$console_window" ] && return
        kill -0 "$console_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Saves the console window as PNG $1.
screenshot() {
    import -window "$console_window" "$1"
}

# Prints the text of screenshot $1: OCR of the window without its scroll
# bar, enlarged and inverted into dark text on white.
read_screenshot() {
    convert "$1" -gravity East -chop 20x0 +repage -resize 300% -negate "$1.ocr.png"
    tesseract "$1.ocr.png" - --psm 6 2>/dev/null
}

# Passes once the window's text, read back by OCR, is the report and the
# PAUSE prompt, within 10 seconds; $1 is the file for the screenshots. OCR
# may read an empty line between two lines: empty lines are left out.
wait_for_report() {
    local tries
    # Wine's PAUSE prompt; Windows' cmd.exe writes "continue . . ."
    { cat "$CRECTANGLE_REPORT"; echo 'Press any key to continue...'; } >"$1.expected"
    for ((tries = 0; tries < 20; tries++)); do
        screenshot "$1"
        read_screenshot "$1" | grep -v '^[[:space:]]*$' | head -n "$(wc -l <"$1.expected")" |
            sed 's/\.\.\. .*/.../' >"$1.txt"
        cmp -s "$1.expected" "$1.txt" && return
        sleep 0.5
    done
    diff -u --label expected --label 'read back' "$1.expected" "$1.txt"
}

# Gives the console window the keyboard, as a click into it does.
focus_console() {
    xdotool mousemove --window "$console_window" 100 100 click 1
}

# Ends whatever of the above was started: the program, the wineserver and
# the X server, each by its own process id or prefix; also after a start
# that failed half way.
stop_console() {
    if [ -n "${console_pid:-}" ]; then
        kill "$console_pid" 2>/dev/null || true
        wait "$console_pid" 2>/dev/null || true
    fi
    if [ -n "${wine_started:-}" ]; then
        "$console_dir/stop-wineserver" >/dev/null || true
    fi
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    console_pid='' wine_started='' xvfb_pid=''
}
