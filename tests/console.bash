# The Windows program in a console window of its own, as a double-click
# opens it: a virtual X server (Xvfb), a Wine prefix whose wineserver is
# started under that display, and `wine start /wait`, which opens a new
# console window for the program and returns its exit status. Wine shows
# its windows on a virtual desktop of the screen's size, where it draws
# each window's frame and title bar itself, as Windows does: a screenshot
# of the window is what a Windows user sees of it.
# Used by tests/console.bats, tests/picture.bats and tools/screenshot.
#   CRECTANGLE         the executable
#   CRECTANGLE_WINE    the Wine that runs it
#   CRECTANGLE_REPORT  the report it writes (tests/report.txt)
#   WINEPREFIX         a prefix for the window alone: a wineserver started
#                      without a display cannot draw a window later

console_dir=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/helpers.bash # bounded, wait_until, long_bound
. "$console_dir/helpers.bash"
# Wine runs without TMPDIR (the end of tests/CMakeLists.txt says why). ImageMagick
# and tesseract run one thread each (OpenMP): with a thread for each core,
# on a loaded machine one OCR took over 100 s instead of half a second.
unset TMPDIR
export OMP_THREAD_LIMIT=1
# The X screen, and Wine's desktop on it.
screen_size=800x600

# Starts Xvfb on a free display and points DISPLAY at it; $1 is a directory
# for its files.
start_display() {
    rm -f "$1/display"
    Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp 3>"$1/display" \
        </dev/null >"$1/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for while_running "$xvfb_pid" Xvfb grep -q '^[0-9]' "$1/display" || {
        echo "Xvfb named no display; its log:"
        cat "$1/xvfb.log"
        return 1
    }
    DISPLAY=:$(head -n 1 "$1/display")
    export DISPLAY
    xdpyinfo >/dev/null
}

# Starts the prefix's wineserver under the display and brings the prefix up
# to date (tests/start-wineserver); then sets the prefix's programs on a
# virtual desktop of the screen's size, with Wine's own fonts
# (Debian's fonts-wine). Debian's Wine 8 does not load those from where
# fonts-wine puts them: without them in the prefix's Fonts folder, the
# caption buttons (Marlett's glyphs) show as "0 1 r".
start_wine() {
    local fonts=/usr/share/wine/fonts desktop=CRectangle
    wine_started=1
    "$console_dir/start-wineserver"
    [ -e "$fonts/marlett.ttf" ] || {
        echo "no $fonts/marlett.ttf: Wine's fonts are missing (Debian package fonts-wine)"
        return 1
    }
    ln -sf "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
    # The size before the name: Wine makes the desktop at the first window
    # on it, with the size set by then.
    bounded "$CRECTANGLE_WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v "$desktop" /d "$screen_size" /f >/dev/null
    bounded "$CRECTANGLE_WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d "$desktop" /f >/dev/null
}

# Opens the program in a console window: sets console_pid (the process
# whose exit is the program's) and console_window (its X window).
open_console() {
    # start takes the program by its Windows path, which must fit in 260
    # characters: the program's directory is the prefix's drive P:.
    ln -sfn "$(dirname "$CRECTANGLE")" "$WINEPREFIX/dosdevices/p:"
    "$CRECTANGLE_WINE" start /wait "p:\\$(basename "$CRECTANGLE")" </dev/null >/dev/null 2>&1 &
    console_pid=$!
    wait_for while_running "$console_pid" "wine start" console_window_up || {
        echo "no console window"
        return 1
    }
}

# Sets console_window to the console window, and passes, if it is up.
console_window_up() {
    console_window=$(xdotool search --onlyvisible --classname '^conhost\.exe$' 2>/dev/null |
        head -n 1 || true)
    [ -n "$console_window" ]
}

# Saves the console window, with its frame and title bar, as PNG $1; fails
# if wine start ends first. Of a window that has gone, import would wait for
# a click on another: it is ended then.
screenshot() {
    local import_pid
    bounded import -window "$console_window" "$1" &
    import_pid=$!
    wait_for while_running "$console_pid" "wine start" ended "$import_pid" >/dev/null || {
        kill "$import_pid" 2>/dev/null || true
        return 1
    }
    wait "$import_pid"
}

# Prints the text of screenshot $1: OCR of the inside of the window, without
# its frame (4 pixels wide), title bar and scroll bar (20 pixels), as Wine
# draws them, enlarged and inverted into dark text on white. Writes
# $1.ocr.png. The title bar's height differs from one Wine to another (19
# pixels in Wine 8, 26 in Wine 10): the inside starts at the first black
# pixel of the middle column, the console's background.
read_screenshot() {
    local top
    top=$(convert "$1" -gravity North -crop 1x0+0+0 +repage txt:- | awk -F'[,:]' '/#000000/ { print $2; exit }')
    convert "$1" -gravity North -chop "0x${top:-0}" -gravity South -chop 0x4 -gravity West -chop 4x0 \
        -gravity East -chop 24x0 +repage -resize 300% -negate "$1.ocr.png"
    bounded tesseract "$1.ocr.png" - --psm 6 -c debug_file=/dev/null
}

# Writes into file $1 what the window shows: the report, then Wine's PAUSE
# prompt (Windows' cmd.exe writes "continue . . .").
window_text() {
    { cat "$CRECTANGLE_REPORT"; echo 'Press any key to continue...'; } >"$1"
}

# Prints the text of screenshot $1 as window_shows compares it with file $2,
# which window_text wrote: its first lines, as many as $2 has, of those that
# are not empty (OCR may read an empty line between two lines), and the
# prompt without the cursor after it.
read_window() {
    read_screenshot "$1" | grep -v '^[[:space:]]*$' | head -n "$(wc -l <"$2")" |
        sed 's/\.\.\. .*/.../'
}

# Passes once the window's text, read back by OCR (read_window), is the
# report and the PAUSE prompt (window_text), within the long bound (each
# look takes a screenshot and an OCR, which a loaded machine slows); $1
# is the file for the screenshots. Fails at once when the window cannot
# change: wine start has ended, or the text read ends with the prompt (the
# program waits for a key) and reads the same twice (the window is drawn).
wait_for_report() {
    window_text "$1.expected"
    rm -f "$1.txt" "$1.before.txt"
    # shellcheck disable=SC2154 # wait-bound.sh, sourced by helpers.bash, sets it
    wait_until "$long_bound" while_running "$console_pid" "wine start" window_shows "$1" && return
    echo "the window's text:"
    diff -u --label expected --label 'read back' "$1.expected" "$1.txt"
}

window_shows() {
    [ ! -e "$1.txt" ] || mv "$1.txt" "$1.before.txt"
    screenshot "$1"
    read_window "$1" "$1.expected" >"$1.txt"
    # A window still being drawn may read otherwise: final only once read
    # the same twice.
    if cmp -s "$1.before.txt" "$1.txt"; then
        output_is "$1.expected" "$1.txt"
    else
        cmp -s "$1.expected" "$1.txt"
    fi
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
