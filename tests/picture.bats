# docs/console.png, the README's picture of the console window, which
# tools/screenshot makes: it must show what the window shows, read by the
# console test's own OCR (tests/console.bash).
#   CRECTANGLE_PICTURE  the picture (docs/console.png)
#   CRECTANGLE_REPORT   the report the program writes (tests/report.txt)

setup() {
    load console
}

@test "docs/console.png shows the report and the prompt" {
    # read_screenshot writes beside the picture it reads.
    cp "$CRECTANGLE_PICTURE" "$BATS_TEST_TMPDIR/picture.png"
    window_text "$BATS_TEST_TMPDIR/expected"
    read_window "$BATS_TEST_TMPDIR/picture.png" "$BATS_TEST_TMPDIR/expected" >"$BATS_TEST_TMPDIR/read"
    diff -u --label "the window's text" --label "$CRECTANGLE_PICTURE, read back" \
        "$BATS_TEST_TMPDIR/expected" "$BATS_TEST_TMPDIR/read" || {
        echo "$CRECTANGLE_PICTURE no longer shows the window's text: tools/screenshot makes it anew"
        return 1
    }
}
