# The packages, as CPack makes them from this build (the make_packages
# fixture puts them into $PACKAGES), and what `cmake --install --strip`
# installs.
#   HOST        linux or windows
#   PACKAGES    the directory with the packages and their checksum files
#   BUILD_DIR   the build
#   SOURCE_DIR  the sources
#   MAP         the linker's map of the executable
#   NOTICES     the third-party notices of this host's executable
#   NM          nm for the executable's format

setup() {
    if [ "$HOST" = windows ]; then
        packages=("$PACKAGES"/CRectangle-*-win32.zip)
        exe=bin/CRectangle.exe
    else
        packages=("$PACKAGES"/CRectangle-*-Linux.tar.gz "$PACKAGES"/crectangle_*_amd64.deb)
        exe=bin/CRectangle
    fi
}

# Unpacks package $1 and prints the directory that holds its bin and share.
unpack() {
    local dir
    dir=$(mktemp -d "$BATS_TEST_TMPDIR/unpacked.XXX")
    case "$1" in
    *.deb)
        dpkg-deb -x "$1" "$dir"
        echo "$dir/usr"
        ;;
    *)
        (cd "$dir" && cmake -E tar xf "$1")
        echo "$dir"/CRectangle-*
        ;;
    esac
}

# Passes if prefix $1 holds the program without symbols, the licence, this
# host's notices with the licences they refer to, and on Linux the manual page.
expect_installed() {
    local doc=$1/share/doc/crectangle
    [ -x "$1/$exe" ]
    "$NM" "$1/$exe" >"$BATS_TEST_TMPDIR/symbols" 2>&1
    grep -q ': no symbols$' "$BATS_TEST_TMPDIR/symbols"
    cmp "$SOURCE_DIR/LICENSE" "$doc/LICENSE"
    cmp "$NOTICES" "$doc/THIRD-PARTY-NOTICES"
    cmp "$SOURCE_DIR/packaging/licenses/GPL-3" "$doc/licenses/GPL-3"
    if [ "$HOST" = linux ]; then
        cmp "$SOURCE_DIR/packaging/licenses/LGPL-2.1" "$doc/licenses/LGPL-2.1"
        [ "$(gzip -dc "$1/share/man/man1/CRectangle.1.gz" | head -c 3)" = .TH ]
    fi
}

@test "the notices name every runtime archive and start file the executable was linked from" {
    local linked file
    # Archives that gave members to the link, and the start files loaded.
    linked=$(sed -n '/^Archive member included/,/^Discarded input sections/p' "$MAP" |
        grep -oE '^/[^ (]+\.a\(' | sed 's|.*/||; s/($//'
        grep -oE '^LOAD /[^ ]+\.o$' "$MAP" | sed 's|.*/||')
    linked=$(sort -u <<<"$linked")
    echo "linked in:" $linked
    grep -q libstdc++.a <<<"$linked" # the map was read
    for file in $linked; do
        grep -qF " $file" "$NOTICES" || { echo "not in the notices: $file"; return 1; }
    done
}

@test "the notices hold the text of every licence they name" {
    local phrase
    local -a phrases=("GCC RUNTIME LIBRARY EXCEPTION" "Copyright (c) 2026 The CRectangle developers")
    if [ "$HOST" = windows ]; then
        phrases+=("Names of the copyright holders must not be used to endorse" # ZPL 2.1
            "Copyright (c) 1997-2001 Lucent Technologies"
            "LUCENT DISCLAIMS ALL WARRANTIES"
            "Copyright (c) 2011-2016 the mingw-w64 project"
            "Permission is hereby granted, free of charge" # winpthreads
            "Neither the name of Lockless Inc.")
    else
        phrases+=("covered by the LGPL 2.1"
            "relink the program"
            "All code incorporated from 4.4 BSD") # glibc's other notices
    fi
    # The project's own notice comes with the notices' LICENSE beside them.
    cat "$NOTICES" "$SOURCE_DIR/LICENSE" >"$BATS_TEST_TMPDIR/all"
    for phrase in "${phrases[@]}"; do
        grep -qF "$phrase" "$BATS_TEST_TMPDIR/all" || { echo "missing: $phrase"; return 1; }
    done
    ! grep -q '@[A-Z_]*@' "$NOTICES" # every version filled in
}

@test "every package holds the stripped program, the licence and the notices, and has its checksum beside it" {
    local package
    [ "${#packages[@]}" -eq "$([ "$HOST" = windows ] && echo 1 || echo 2)" ]
    for package in "${packages[@]}"; do
        echo "$package"
        expect_installed "$(unpack "$package")"
        (cd "$PACKAGES" && sha256sum --strict -c "$(basename "$package").sha256")
    done
}

@test "cmake --install --strip installs the same" {
    cmake --install "$BUILD_DIR" --strip --prefix "$BATS_TEST_TMPDIR/prefix" >/dev/null
    expect_installed "$BATS_TEST_TMPDIR/prefix"
}

@test "the manual page tells the report, the hand-over of PAUSE, the Linux shell's answer and the status" {
    [ "$HOST" = linux ] || skip "no manual page on Windows"
    local text="$BATS_TEST_TMPDIR/page" phrase
    MANWIDTH=200 man -l "$BUILD_DIR/packaging/CRectangle.1.gz" >"$text" 2>"$BATS_TEST_TMPDIR/warnings"
    cat "$BATS_TEST_TMPDIR/warnings"
    [ ! -s "$BATS_TEST_TMPDIR/warnings" ]
    for phrase in "rect area: 12" "rectb area: 30" "hands the command PAUSE to the host's command interpreter" \
        "sh: 1: PAUSE: not found" "EXIT STATUS" "Always 0"; do
        grep -qF "$phrase" "$text" || { echo "missing: $phrase"; return 1; }
    done
}

@test "the .deb puts the program in /usr/bin, with a Debian copyright, changelog and description" {
    [ "$HOST" = linux ] || skip "no .deb on Windows"
    local deb=${packages[1]} root version
    root=$(unpack "$deb")
    [ -x "$root/bin/CRectangle" ]
    version=$(dpkg-deb -f "$deb" Version)
    [ "$(dpkg-deb -f "$deb" Package)" = crectangle ]
    # A synopsis, then an extended description of more than a line.
    [ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ]
    head -1 "$root/share/doc/crectangle/copyright" |
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
    gzip -dc "$root/share/doc/crectangle/changelog.gz" | head -1 | grep -q "^crectangle ($version) "
    [ -f "$root/share/lintian/overrides/crectangle" ]
}
