# What README.md and HACKING.md state, and the copies of the copyright that
# .reuse/dep5 and debian/copyright keep, checked against the one place each
# fact lives. Each failure names the document and what disagrees with what.
#   CRECTANGLE_SOURCE   the sources
#   CRECTANGLE_REPORT   the report (tests/report.txt)
#   CRECTANGLE_VERSION  the project's version
#   CRECTANGLE_LICENSE  the project's licence, LICENSE

setup() {
    load helpers
    cd "$CRECTANGLE_SOURCE" || return
}

# Passes if the words of $3 and $5 are the same set, and $5 has some;
# else says that document $1 gives $2 as $3, and $4 has them as $5.
expect_agree() {
    local got wanted
    got=$(printf '%s\n' $3 | LC_ALL=C sort -u | paste -sd ' ')
    wanted=$(printf '%s\n' $5 | LC_ALL=C sort -u | paste -sd ' ')
    [ -n "$wanted" ] && [ "$got" = "$wanted" ] && return
    echo "$1 gives the $2 as \"$got\"; $4 has \"$wanted\""
    return 1
}

@test "README.md shows the report as tests/report.txt has it, with the sides the program gives its rectangles" {
    awk '/^## What it does/ { section = 1 }
        section && /^```/ { if (open) exit; open = 1; next }
        open' README.md >"$BATS_TEST_TMPDIR/block"
    expect_same "$CRECTANGLE_REPORT" "$BATS_TEST_TMPDIR/block" tests/report.txt "README.md's output block"
    sides=$(grep -oE '[0-9]+ by [0-9]+' README.md | sed 's/ by /x/' | paste -sd ' ')
    built=$(sed -n 's/^ *CRectangle [a-z]*(\([0-9]*\), \([0-9]*\));.*/\1x\2/p' src/CRectangle.cpp |
        paste -sd ' ')
    [ -n "$built" ]
    [ "$sides" = "$built" ] || {
        echo "README.md gives the rectangles' sides as \"$sides\"; src/CRectangle.cpp builds \"$built\""
        return 1
    }
}

# The text of document $1 as one line, its line breaks spaces: a claim
# may wrap.
as_one_line() {
    tr -s '\n ' '  ' <"$1"
}

@test "README.md names the Debian releases of tools/releases.sh, by their numbers, wherever it names them" {
    . tools/releases.sh
    local versions='' release mention status=0
    for release in $releases; do
        versions="$versions $(awk -F, -v r="$release" '$3 == r { print $1 }' /usr/share/distro-info/debian.csv)"
    done
    # "Debian 12 and 13", "Debian 12, 13, or 14", "Debian 12/13": each
    # mention names them all.
    mentions=$(as_one_line README.md | grep -oE 'Debian [0-9]+((,? (and|or|&) |, ?| ?/ ?)[0-9]+)*')
    [ -n "$mentions" ] || { echo "README.md names no Debian release by number"; return 1; }
    while read -r mention; do
        expect_agree README.md "Debian releases in \"$mention\"" "$(grep -oE '[0-9]+' <<<"$mention")" \
            "tools/releases.sh ($releases)" "$versions" || status=1
    done <<<"$mentions"
    return "$status"
}

@test "README.md and HACKING.md name no architecture but amd64 and those of architectures.txt" {
    known=$(dpkg-architecture -L | grep -v -- -)
    listed=$(grep -v '^#' architectures.txt)
    for doc in README.md HACKING.md; do
        named=$(grep -owF "$known" "$doc" | sort -u)
        extra=$(comm -23 <(echo "$named") <(printf '%s\n' amd64 $listed | sort -u))
        [ -z "$extra" ] || {
            echo "$doc names the architecture $extra, which architectures.txt lacks"
            return 1
        }
    done
}

@test "README.md's package names carry the project's version" {
    found=$(grep -oE '[0-9]+\.[0-9]+\.[0-9]+' README.md | sort -u)
    expect_agree README.md version "$found" "CMakeLists.txt's project()" "$CRECTANGLE_VERSION"
}

@test "README.md quotes the Linux shell's answer to PAUSE as /bin/sh gives it" {
    quoted=$(grep -m 1 ': PAUSE: not found$' README.md)
    shell=$(sh -c PAUSE 2>&1 >/dev/null || true)
    [ "$quoted" = "$shell" ] || {
        echo "README.md quotes the shell as \"$quoted\"; /bin/sh says \"$shell\""
        return 1
    }
}

@test "HACKING.md's table of workflows has the workflows of CMakePresets.json" {
    table=$(sed -n 's/^| `\([a-zA-Z0-9-]*\)`.*/\1/p' HACKING.md)
    architectures=$(grep -v '^#' architectures.txt | paste -sd '|')
    workflows=$(tools/workflows | sed -E "s/^deb-($architectures)$/deb-ARCH/")
    expect_agree HACKING.md workflows "$table" "tools/workflows" "$workflows"
}

# What copyright file $1 gives each file named on stdin, with --texts
# LICENSES where REUSE's licence texts hold its own (tests/copyrights.py).
copyrights() {
    /usr/bin/python3 "$BATS_TEST_DIRNAME/copyrights.py" "$@"
}

@test "the copyright's copies for REUSE and Debian give LICENSE its year and holder" {
    local license copy got status=0
    license=$(copyright_line)
    license=${license#Copyright (c) }
    for copy in .reuse/dep5 debian/copyright; do
        got=$(echo LICENSE | copyrights "$copy")
        got=${got##* | }
        [ "$got" = "$license" ] || {
            echo "$copy gives LICENSE the copyright \"$got\"; LICENSE has \"$license\""
            status=1
        }
    done
    return "$status"
}

@test "debian/copyright gives each file of the source package the licence and copyright that .reuse/dep5 gives it" {
    source_files . >"$BATS_TEST_TMPDIR/files"
    [ -s "$BATS_TEST_TMPDIR/files" ]
    copyrights .reuse/dep5 <"$BATS_TEST_TMPDIR/files" >"$BATS_TEST_TMPDIR/reuse"
    copyrights debian/copyright <"$BATS_TEST_TMPDIR/files" >"$BATS_TEST_TMPDIR/debian"
    expect_same "$BATS_TEST_TMPDIR/reuse" "$BATS_TEST_TMPDIR/debian" \
        ".reuse/dep5 (FILE | LICENCE | COPYRIGHT)" debian/copyright
}

@test "debian/copyright's licence texts are those of LICENSES/" {
    copyrights debian/copyright --texts LICENSES
}

@test "every file of the tree that README.md and HACKING.md name is there" {
    local doc path status=0
    source_files . | sed 's|.*/||' >"$BATS_TEST_TMPDIR/names"
    for doc in README.md HACKING.md; do
        # Each backticked path, and each name with an extension (a file of
        # the tree, wherever it lies), but for what the build makes (the
        # programs, packages and CMake's install_manifest.txt) and what
        # lies outside the tree.
        for path in $(grep -oE '`[^` ]+`' "$doc" | tr -d '`' | grep -E '/|^[^.].*\.[a-z]+$' |
            grep -vE '^(build/|/|~|\./build)|=|\.(exe|deb|zip|tar\.gz)$|^install_manifest\.txt$' | sort -u); do
            [ -e "$path" ] || { [[ $path != */* ]] && grep -qxF "$path" "$BATS_TEST_TMPDIR/names"; } ||
                { echo "$doc names $path, which the tree lacks" && status=1; }
        done
    done
    return "$status"
}

@test "README.md's examples of a wrapped area are cases of the area table of tests/rectangle_test.cpp, with those areas" {
    local operand='(`[A-Z_]+`|-?[0-9]+)' examples cases first second area tested status=0
    examples=$(as_one_line README.md | grep -oE "$operand × $operand is $operand" | tr -d '`')
    [ -n "$examples" ] || { echo "README.md gives no example \"A × B is AREA\""; return 1; }
    # The table's cases, "WIDTH HEIGHT AREA" a line.
    cases=$(grep -oE 'AreaCase\{[^,}]+, [^,}]+, [^,}]+\}' tests/rectangle_test.cpp | sed 's/^AreaCase{//; s/[,}]//g')
    [ -n "$cases" ]
    while read -r first _ second _ area; do
        tested=$(awk -v a="$first" -v b="$second" '($1 == a && $2 == b) || ($1 == b && $2 == a) { print $3 }' \
            <<<"$cases" | sort -u | paste -sd ' ')
        [ "$tested" = "$area" ] || {
            echo "README.md says $first × $second is $area; the area table of tests/rectangle_test.cpp has" \
                "${tested:+that case with area }${tested:-no such case}"
            status=1
        }
    done <<<"$examples"
    return "$status"
}
