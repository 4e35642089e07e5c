# The packages the package step wrote into the build tree (the Debian
# package's build: what tools/build-deb built in its debian/), what
# `cmake --install --strip` installs, and the uninstall target. Cases
# tagged with a host or a package are registered for that one only, and
# those tagged build, which install this build's own program, where the
# build made one: the Debian package's workflow builds none but the .deb's.
#   CRECTANGLE_HOST       linux or windows
#   CRECTANGLE_DOC_TAGS   what the documents are made for: the host, static
#                         or dynamic, and deb for the Debian package's build
#   CRECTANGLE_BUILD      the build, which holds the packages and their
#                         checksum files
#   CRECTANGLE_SOURCE     the sources
#   CRECTANGLE_NOTICES    the third-party notices of this host's executable
#   CRECTANGLE_NM         nm for the executable's format
# and on Linux
#   CRECTANGLE_ARCH       the Debian architecture the program is for
#   CRECTANGLE_DEB        the Debian package's build: its .deb
#   CRECTANGLE_PROCESSOR  its processor, as the tarball's name gives it
#   CRECTANGLE_EMULATOR   what runs a program of that architecture here
#                         (empty for the machine's own)
#   CRECTANGLE_READELF, CRECTANGLE_OBJDUMP  readelf and objdump for it
# and what helpers.bash says (CRECTANGLE, CRECTANGLE_VERSION; on Windows
# also what runs the exe under Wine and reads its version information).

setup() {
    load helpers
    if [ "$CRECTANGLE_HOST" = windows ]; then
        packages=("$CRECTANGLE_BUILD/CRectangle-$CRECTANGLE_VERSION-win32.zip")
    elif tagged deb; then
        packages=("$CRECTANGLE_DEB")
    else
        packages=("$CRECTANGLE_BUILD/CRectangle-$CRECTANGLE_VERSION-Linux-$CRECTANGLE_PROCESSOR.tar.gz")
    fi
}

# Unpacks archive $1 into directory $2 with the modes it holds: no umask
# takes bits off them.
extract() {
    case "$1" in
    *.deb) (umask 000 && dpkg-deb -x "$1" "$2") ;;
    *) (umask 000 && cd "$2" && cmake -E tar xf "$1") ;;
    esac
}

# Unpacks package $1 and prints the directory that is its prefix: the
# folder at the top of a .tar.gz or .zip, or /usr of a .deb.
unpack() {
    local dir
    dir=$(mktemp -d "$BATS_TEST_TMPDIR/unpacked.XXX")
    extract "$1" "$dir"
    case "$1" in
    *.deb)
        echo "$dir/usr"
        ;;
    *)
        [ "$(ls "$dir")" = "$(basename "$1" | sed 's/\.tar\.gz$//; s/\.zip$//')" ]
        echo "$dir/$(ls "$dir")"
        ;;
    esac
}

# Prints the files below directory $1, one a line, sorted.
files_below() {
    (cd "$1" && find . -type f | sed 's|^\./||' | sort)
}

# Passes if text file $2 is file $1 with CR LF line ends.
expect_crlf_copy() {
    cmp <(sed 's/$/\r/' "$1") "$2"
}

# Passes if prefix $1 holds exactly what layout $2 puts there: windows (the
# zip's folder), unix (the tarball and `cmake --install`) or deb (/usr of
# the .deb: debhelper adds the copyright and the changelog to what the
# Debian package's `cmake --install` gives it):
# the program without symbols, the README, the licence, this host's
# notices with the licences they refer to, and on Linux the manual page.
expect_installed() {
    local prefix=$1 doc=$1/share/doc/crectangle name sections
    case "$2" in
    windows)
        exe=CRectangle.exe
        expect_listed <(printf '%s\n' CRectangle.exe GPL-3.txt LICENSE.txt README.txt \
            THIRD-PARTY-NOTICES.txt) <(files_below "$prefix") "$prefix"
        expect_crlf_copy "$CRECTANGLE_BUILD/packaging/README" "$prefix/README.txt"
        expect_crlf_copy "$CRECTANGLE_SOURCE/LICENSE" "$prefix/LICENSE.txt"
        expect_crlf_copy "$CRECTANGLE_NOTICES" "$prefix/THIRD-PARTY-NOTICES.txt"
        expect_crlf_copy "$CRECTANGLE_SOURCE/packaging/licenses/GPL-3" "$prefix/GPL-3.txt"
        ;;
    unix)
        exe=bin/CRectangle
        expect_listed <(printf '%s\n' bin/CRectangle share/doc/crectangle/LICENSE share/doc/crectangle/README \
            share/doc/crectangle/THIRD-PARTY-NOTICES share/doc/crectangle/licenses/GPL-3 \
            share/doc/crectangle/licenses/LGPL-2.1 share/man/man1/CRectangle.1.gz) \
            <(files_below "$prefix") "$prefix"
        cmp "$CRECTANGLE_SOURCE/LICENSE" "$doc/LICENSE"
        for name in GPL-3 LGPL-2.1; do
            cmp "$CRECTANGLE_SOURCE/packaging/licenses/$name" "$doc/licenses/$name"
        done
        ;;
    deb)
        exe=bin/CRectangle
        expect_listed <(printf '%s\n' bin/CRectangle share/doc/crectangle/README \
            share/doc/crectangle/THIRD-PARTY-NOTICES share/man/man1/CRectangle.1.gz \
            share/doc/crectangle/changelog.gz share/doc/crectangle/copyright) <(files_below "$prefix") "$prefix"
        ;;
    esac
    [ -x "$prefix/$exe" ]
    "$CRECTANGLE_NM" "$prefix/$exe" >"$BATS_TEST_TMPDIR/symbols" 2>&1
    grep -q ': no symbols$' "$BATS_TEST_TMPDIR/symbols"
    if [ "$2" != windows ]; then
        cmp "$CRECTANGLE_BUILD/packaging/README" "$doc/README"
        if [ "$2" = deb ]; then
            expect_deb_notices "$doc/THIRD-PARTY-NOTICES"
        else
            cmp "$CRECTANGLE_NOTICES" "$doc/THIRD-PARTY-NOTICES"
        fi
        [ "$(gzip -dc "$prefix/share/man/man1/CRectangle.1.gz" | head -c 3)" = .TH ]
        # No compiler's version strings, which strip leaves.
        sections=$(readelf -SW "$prefix/$exe")
        lacks -F .comment <<<"$sections"
    fi
}

# Passes if notices $1, the .deb's, are this build's but for the versions
# of the toolchain's packages they name: those are the versions the .deb's
# own build root had, as its .buildinfo records them, or, for a cross
# toolchain's packages, which the .buildinfo leaves out, as its build log
# shows them unpacked (sbuild) or installed (tools/build-deb on the machine).
expect_deb_notices() {
    local buildinfo=${packages[0]%.deb}.buildinfo log=${packages[0]%.deb}.build named package version
    named=$(grep -oE '^    [a-z0-9.+-]+ [0-9][^ ,]*, under' "$1" | awk '{ print $1, $2 }' | tr -d ,)
    [ -n "$named" ]
    while read -r package version; do
        grep -qF " $package (= $version)" "$buildinfo" ||
            grep -qxF -e "Unpacking $package ($version) ..." -e "Installed $package ($version)" "$log" ||
            { echo "not in the build root: $package $version"; return 1; }
    done <<<"$named"
    diff <(sed -E 's/^(    [a-z0-9.+-]+) [0-9][^ ,]*, under/\1 VERSION, under/' "$CRECTANGLE_NOTICES") \
        <(sed -E 's/^(    [a-z0-9.+-]+) [0-9][^ ,]*, under/\1 VERSION, under/' "$1")
}

# Passes if every directory and program in $1 has mode 0755 and every
# other file 0644 ($1 itself too, but with a second argument "below": the
# zip has no entry for its top folder, so the unpacking makes it).
expect_modes() {
    local wrong
    wrong=$(find "$1" -mindepth "$([ "${2-}" = below ] && echo 1 || echo 0)" \
        \( -type d -o -perm /111 \) ! -perm 0755 -printf '%p has mode %m, not 755\n' -o \
        -type f ! -perm /111 ! -perm 0644 -printf '%p has mode %m, not 644\n')
    lacks . <<<"$wrong"
}

@test "the README tells its user what the program does, how to run it, what the package holds, the licence and the source" {
    local readme=$CRECTANGLE_BUILD/packaging/README phrase name
    local -a phrases=("PAUSE" "status 0" "MIT licence" "CRectangle-$CRECTANGLE_VERSION.tar.gz")
    mapfile -t -O ${#phrases[@]} phrases <"$CRECTANGLE_REPORT"
    if [ "$CRECTANGLE_HOST" = windows ]; then
        phrases+=("Double-click CRectangle.exe" "Press any key to continue . . ." "cmd.exe"
            "CRectangle-$CRECTANGLE_VERSION-win32.zip" "COMSPEC")
    elif tagged deb; then
        phrases+=("sh: 1: PAUSE: not found" "PATH" "man CRectangle" "linked dynamically"
            "crectangle_${CRECTANGLE_VERSION}_$CRECTANGLE_ARCH.deb" "libstdc++6" "/usr/share/common-licenses")
    else
        phrases+=("./bin/CRectangle" "sh: 1: PAUSE: not found" "PATH" "linked statically"
            "man -l share/man/man1/CRectangle.1.gz" "CRectangle-$CRECTANGLE_VERSION-Linux-$CRECTANGLE_PROCESSOR.tar.gz")
    fi
    for phrase in "${phrases[@]}"; do
        grep -qF -- "$phrase" "$readme" || { echo "missing: $phrase"; return 1; }
    done
    # It names every file the packages hold.
    for name in $(for package in "${packages[@]}"; do files_below "$(unpack "$package")"; done); do
        grep -qF "$(basename "$name")" "$readme" || { echo "not named: $name"; return 1; }
    done
    # Nothing of the developers': no tool, build directory, picture or
    # markup of the README's source; and only this host's part.
    lacks -nE 'tools/|build/|\.png|cmake|^#(if|endif)|@' "$readme"
    # Only what is true of this package: nothing of another's layout.
    if [ "$CRECTANGLE_HOST" = windows ]; then
        lacks -n -e 'sh: 1' -e 'share/' "$readme"
    elif tagged deb; then
        lacks -n -e 'Double-click' -e '\./bin/' -e 'licenses/' -e 'statically' \
            -e 'Linux-' "$readme"
    else
        lacks -n -e 'Double-click' -e '/usr/bin' -e '/usr/share/doc' -e 'dynamically' -e '\.deb' -e 'apt ' "$readme"
    fi
}

@test "every package is named for what it holds and has its checksum beside it" {
    local package
    for package in "${packages[@]}"; do
        echo "$package"
        [ -f "$package" ]
        if [[ $package == *.deb ]]; then # in the .changes
            sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ \([0-9a-f]\{64\}\) [0-9]* \(.*\)/\1  \2/p' \
                "${package%.deb}.changes" >"$BATS_TEST_TMPDIR/SHA256SUMS"
            grep -q " $(basename "$package")$" "$BATS_TEST_TMPDIR/SHA256SUMS"
            (cd "$(dirname "$package")" && sha256sum --strict -c "$BATS_TEST_TMPDIR/SHA256SUMS")
        else
            (cd "$CRECTANGLE_BUILD" && sha256sum --strict -c "$(basename "$package").sha256")
        fi
    done
}

@test "every package holds the stripped program, the README, the licence and the notices, with the modes meant" {
    local package layout prefix
    for package in "${packages[@]}"; do
        echo "$package"
        case "$package" in
        *.zip) layout=windows ;;
        *.deb) layout=deb ;;
        *) layout=unix ;;
        esac
        prefix=$(unpack "$package")
        expect_installed "$prefix" "$layout"
        expect_modes "$prefix" "$([ "$layout" = windows ] && echo below)"
    done
}

# bats test_tags=cpack
@test "the packages are byte for byte the same whatever the builder's umask, time zone and TMPDIR, even a missing one" {
    local package
    (umask 077 && TZ=Pacific/Kiritimati TMPDIR="$BATS_TEST_TMPDIR/missing" \
        cpack --config "$CRECTANGLE_BUILD/CPackConfig.cmake" -B "$BATS_TEST_TMPDIR/again" >/dev/null)
    for package in "${packages[@]}"; do
        cmp "$package" "$BATS_TEST_TMPDIR/again/$(basename "$package")"
    done
}

# bats test_tags=build
@test "cmake --install --strip installs the same, with the modes meant whatever the umask, where it made the directories" {
    local layout=unix mine=$BATS_TEST_TMPDIR/mine
    [ "$CRECTANGLE_HOST" = windows ] && layout=windows
    # The prefix and its parent are made by the install; the user's
    # directory above them keeps its mode.
    mkdir -m 700 "$mine"
    (umask 077 && cmake --install "$CRECTANGLE_BUILD" --strip --prefix "$mine/made/prefix" >/dev/null)
    [ "$(stat -c %a "$mine" "$mine/made")" = $'700\n755' ]
    expect_installed "$mine/made/prefix" "$layout"
    expect_modes "$mine/made/prefix"
}

# Installs the build into prefix $1, below $DESTDIR where that is set, and
# prints the files it put down.
install_into() {
    cmake --install "$CRECTANGLE_BUILD" --prefix "$1" >/dev/null
    tr '\n' '\0' <"$CRECTANGLE_BUILD/install_manifest.txt" | xargs -0 -I{} realpath -e -s "${DESTDIR-}{}"
}

uninstall() {
    cmake --build "$CRECTANGLE_BUILD" --target uninstall >"$BATS_TEST_TMPDIR/said"
    cat "$BATS_TEST_TMPDIR/said"
}

# bats test_tags=build
@test "the uninstall target removes the files the last install put down, and says so; the user's files stay" {
    local root=$BATS_TEST_TMPDIR/root destdir prefix installs file readme
    # DESTDIR, the prefix, and how often it is installed: a new prefix with
    # a space and letters beyond ASCII in its path, twice (the second finds
    # every file up to date); one that exists; one below DESTDIR.
    while IFS='|' read -r -u 3 destdir prefix installs; do
        echo "case: DESTDIR=$destdir, prefix $prefix, $installs install(s)"
        mkdir "$root"
        export DESTDIR=$destdir
        for _ in $(seq "$installs"); do
            install_into "$prefix" >"$BATS_TEST_TMPDIR/installed"
        done
        [ -s "$BATS_TEST_TMPDIR/installed" ]
        # The user's own file beside the README.
        readme=$(grep -E '/README(\.txt)?$' "$BATS_TEST_TMPDIR/installed")
        echo mine >"$(dirname "$readme")/notes"
        uninstall
        while read -r file; do
            grep -qxF -- "-- Removing: $file" "$BATS_TEST_TMPDIR/said"
        done <"$BATS_TEST_TMPDIR/installed"
        diff <(echo "$(dirname "$readme")/notes") <(find "$root" ! -type d)
        rm -r "$root"
    done 3<<EOF
|$root/a/préfix ü|2
|$root|1
$root/stage|/usr/local|1
EOF
    # A build never installed has nothing to take back.
    local status=0
    cmake -D MANIFEST="$BATS_TEST_TMPDIR/none" -P "$CRECTANGLE_SOURCE/packaging/uninstall.cmake" \
        2>"$BATS_TEST_TMPDIR/said" || status=$?
    cat "$BATS_TEST_TMPDIR/said"
    [ "$status" -ne 0 ] && grep -qF 'Nothing to uninstall' "$BATS_TEST_TMPDIR/said"
}

# bats test_tags=linux
@test "the manual page tells the report, the hand-over of PAUSE, the Linux shell's answer and the status" {
    local text="$BATS_TEST_TMPDIR/page" phrase
    # man-db runs its filters in a seccomp sandbox, where a preloaded
    # library of the builder's (libfaketime's semaphore) may fail: the page
    # is tested, not the sandbox.
    MAN_DISABLE_SECCOMP=1 MANWIDTH=200 man -l "$(unpack "${packages[0]}")/share/man/man1/CRectangle.1.gz" \
        >"$text" 2>"$BATS_TEST_TMPDIR/warnings"
    cat "$BATS_TEST_TMPDIR/warnings"
    [ ! -s "$BATS_TEST_TMPDIR/warnings" ]
    local -a phrases=("hands the command PAUSE to the host's command interpreter"
        "sh: 1: PAUSE: not found" "EXIT STATUS" "Always 0")
    mapfile -t -O ${#phrases[@]} phrases <"$CRECTANGLE_REPORT"
    for phrase in "${phrases[@]}"; do
        grep -qF "$phrase" "$text" || { echo "missing: $phrase"; return 1; }
    done
}

# Writes the text of every document package $1, unpacked at prefix $2,
# ships that tells what the program does, into directory $3, one file each:
# README (as LF text), the manual page as man shows it, and the .deb's
# description.
shipped_documents() {
    local doc=$2/share/doc/crectangle
    mkdir "$3"
    case "$1" in
    *.zip) tr -d '\r' <"$2/README.txt" >"$3/README" ;;
    *) cp "$doc/README" "$3/README" ;;
    esac
    if [ "$CRECTANGLE_HOST" = linux ]; then
        MAN_DISABLE_SECCOMP=1 MANWIDTH=200 man -l "$2/share/man/man1/CRectangle.1.gz" >"$3/manual page"
    fi
    if [[ $1 == *.deb ]]; then
        dpkg-deb -f "$1" Description >"$3/description"
    fi
}

# Prints what document $1 says in the words of extended regex $2, each
# match a line, read as one line (a claim may span a line break); fails,
# saying so, if it says nothing of the kind.
claims() {
    local said
    said=$(tr -s ' \n' '  ' <"$1" | grep -oE -- "$2")
    [ -n "$said" ] || { echo "$(basename "$1") does not say: $2" >&2; return 1; }
    echo "$said"
}

# Prints the first claim of document $1 in the words of regex $2 (claims).
says() {
    local said
    said=$(claims "$@") || return 1
    head -n 1 <<<"$said"
}

# Prints the indented lines that document $1 quotes after its line ending
# in extended regex $2, without their indent.
quoted_after() {
    awk -v end="$2" 'found && /^[ \t]*$/ { if (n) exit; next }
        found { sub(/^[ \t]+/, ""); print; n++ }
        $0 ~ end "$" { found = 1 }' "$1"
}

# Passes if what document $1 says of $2 (file $3) is what the program did
# (file $4), or what source $5 says; else shows how they differ
# (expect_same). Either file may be a pipe (<(...)), read once.
agrees() {
    expect_same "$3" "$4" "$(basename "$1") says of $2" "${5:-the shipped program}"
}

# Runs the shipped program ($shipped) with arguments $1..., under Wine or
# the emulator if need be.
run_shipped() {
    bounded ${CRECTANGLE_WINE:+"$CRECTANGLE_WINE"} ${CRECTANGLE_EMULATOR:+"$CRECTANGLE_EMULATOR"} "$shipped" "$@"
}

# Runs `env` with arguments $1... and the shipped program, with none.
run_shipped_in() {
    bounded env "$@" ${CRECTANGLE_WINE:+"$CRECTANGLE_WINE"} ${CRECTANGLE_EMULATOR:+"$CRECTANGLE_EMULATOR"} "$shipped"
}

# The prompt of Windows' PAUSE as the Windows README template quotes it.
windows_prompt() {
    says "$CRECTANGLE_SOURCE/packaging/README.in" 'and then "[^"]*"' | sed 's/^and then "//; s/"$//'
}

# Each document is read for what it says the program does, and that is
# compared with what the program its package holds does, run here: the
# report; the count of rectangles; the exit status, whatever stdout is;
# that arguments change nothing; on Linux the shell's message on stderr,
# that it returns at once (stdin stays open, and silent), that the
# program reads no variable (its output is the same with none but PATH),
# and that the shell finds PAUSE by the variable named; the prompt of
# Windows' PAUSE, under Wine Wine's own, which writes "continue..." where
# Windows writes "continue . . .", and on Linux as
# the Windows README quotes it. (The README's COMSPEC cannot be tried:
# Wine reads it from the registry, windows.bats says.)
@test "what each shipped document says the program does is what the shipped program does" {
    local prefix docs=$BATS_TEST_TMPDIR/docs run=$BATS_TEST_TMPDIR/run doc name said variable
    local status=0 pid words=(zero one two three four)
    prefix=$(unpack "${packages[0]}")
    shipped=$prefix/bin/CRectangle
    [ "$CRECTANGLE_HOST" = windows ] && shipped=$prefix/CRectangle.exe
    shipped_documents "${packages[0]}" "$prefix" "$docs"
    mkdir "$run" "$run/bin"

    # On Windows with stdin at end of file, for PAUSE waits for a key; on
    # Linux with stdin open and nothing written to it.
    if [ "$CRECTANGLE_HOST" = windows ]; then
        run_shipped </dev/null >"$run/out" 2>"$run/err" || status=$?
    else
        mkfifo "$run/stdin"
        run_shipped <"$run/stdin" >"$run/out" 2>"$run/err" &
        pid=$!
        exec 7>"$run/stdin"
        wait "$pid" || status=$?
        exec 7>&-
    fi
    echo "as run: $status" >"$run/statuses"
    tr -d '\r' <"$run/out" >"$run/stdout"
    if [ "$CRECTANGLE_HOST" = windows ]; then
        sed '$d' "$run/stdout" >"$run/report"
        tail -n 1 "$run/stdout" | awk '{ sub(/\.\.\. *$/, " . . ."); print }' >"$run/prompt"
    else
        cp "$run/stdout" "$run/report"
    fi
    status=0
    run_shipped --help -x "two words" </dev/null >"$run/args-out" 2>"$run/args-err" || status=$?
    echo "with arguments: $status" >>"$run/statuses"
    status=0
    # program.bats says why this run has no preload.
    run_shipped_in LD_PRELOAD= </dev/null >&- 2>/dev/null || status=$?
    echo "stdout closed: $status" >>"$run/statuses"
    status=0
    run_shipped </dev/null >/dev/full 2>/dev/null || status=$?
    echo "stdout full: $status" >>"$run/statuses"
    status=0
    open_pipe_without_reader
    run_shipped </dev/null >&6 2>/dev/null || status=$?
    echo "stdout read by no one: $status" >>"$run/statuses"
    if [ "$CRECTANGLE_HOST" = linux ]; then
        status=0
        run_shipped_in -i PATH="$PATH" </dev/null >"$run/bare-out" 2>"$run/bare-err" || status=$?
        echo "with no variable but PATH: $status" >>"$run/statuses"
    fi
    cat "$run/statuses"

    for doc in "$docs"/*; do
        name=$(basename "$doc")
        echo "$name"
        if [ "$name" != description ]; then
            agrees "$doc" "the report" <(quoted_after "$doc" "line of its own:") "$run/report"
            if [ "$name" = README ]; then
                said=$(says "$doc" "reads no arguments")
            else
                said=$(says "$doc" "any arguments are ignored")
            fi
            agrees "$doc" "the output with arguments" "$run/out" "$run/args-out"
            agrees "$doc" "stderr with arguments" "$run/err" "$run/args-err"
        fi
        # Every status it names.
        if [ "$name" = "manual page" ]; then
            said=$(claims "$doc" "EXIT STATUS Always [0-9]+")
        else
            said=$(claims "$doc" "(exits|ends) with status [0-9]+")
        fi
        while read -r said; do
            agrees "$doc" "the status ($said)" <(sed "s/: .*/: ${said##* }/" "$run/statuses") "$run/statuses"
        done <<<"$said"
        if [ "$name" != README ]; then
            said=$(says "$doc" "the areas of [a-z]+ fixed rectangles" | awk '{ print $4 }')
            agrees "$doc" "how many rectangles" <(echo "$said") <(echo "${words[$(wc -l <"$run/report")]:-many}")
        fi
        if [ "$CRECTANGLE_HOST" = linux ]; then
            said=$(says "$doc" "hands (the command )?PAUSE to the")
            said=$(says "$doc" "returns at once")
        fi
        if [ "$name" = "manual page" ]; then
            said=$(says "$doc" "fixed rectangles to standard output")
        fi
        if [ "$CRECTANGLE_HOST" = linux ] && [ "$name" != description ]; then
            said=$(says "$doc" "(says so|writes its own message) (on|to) standard error")
            agrees "$doc" "what the shell says on stderr" \
                <(quoted_after "$doc" "returns at once(, for example)?:") "$run/err"
            said=$(says "$doc" "reads no (environment )?variable")
            agrees "$doc" "the output with no variable but PATH" "$run/out" "$run/bare-out"
            agrees "$doc" "stderr with no variable but PATH" "$run/err" "$run/bare-err"
            variable=$(says "$doc" "looks PAUSE up in [A-Z_]+" | awk '{ print $5 }')
            printf '#!/bin/sh\necho "the PAUSE on %s"\n' "$variable" >"$run/bin/PAUSE"
            chmod +x "$run/bin/PAUSE"
            run_shipped_in "$variable=$run/bin:${!variable:-}" </dev/null >"$run/found" 2>/dev/null || true
            agrees "$doc" "the PAUSE that $variable finds" <(cat "$run/report"; echo "the PAUSE on $variable") \
                "$run/found"
        fi
        if [ "$name" = README ] && [ "$CRECTANGLE_HOST" = windows ]; then
            agrees "$doc" "the prompt" <(says "$doc" 'and then "[^"]*"' | sed 's/^and then "//; s/"$//') \
                "$run/prompt"
        elif [ "$name" = "manual page" ]; then
            agrees "$doc" "Windows' prompt" \
                <(says "$doc" 'cmd.exe prints .[^“”]*.' | sed 's/^cmd.exe prints .//; s/.$//') \
                <(windows_prompt) "the Windows README, packaging/README.in"
        fi
    done
}

# bats test_tags=linux
@test "the manual page is dated as debian/changelog's latest entry" {
    local changelog_date page_date
    changelog_date=$(dpkg-parsechangelog -l "$CRECTANGLE_SOURCE/debian/changelog" -S Date)
    changelog_date=$(date -d "$(cut -d ' ' -f 2-4 <<<"$changelog_date")" +%F)
    page_date=$(gzip -dc "$(unpack "${packages[0]}")/share/man/man1/CRectangle.1.gz" |
        awk 'NR == 1 && $1 == ".TH" { print $4 }')
    echo "changelog: $changelog_date, manual page: $page_date"
    [ "$page_date" = "$changelog_date" ]
}

# bats test_tags=linux,deb
@test "the .deb puts the program in /usr/bin, with a Debian copyright, changelog and description, for its architecture" {
    local deb=${packages[0]} root version library feature depends package status=0
    root=$(unpack "$deb")
    [ -x "$root/bin/CRectangle" ]
    version=$(dpkg-deb -f "$deb" Version)
    [ "$(dpkg-deb -f "$deb" Package)" = crectangle ]
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$CRECTANGLE_ARCH" ]
    # For the machine that the architecture's C library (libc6:ARCH) is
    # for, and runs there (under its emulator) with the libraries it was
    # linked against.
    diff <(readelf -h "/usr/lib/$(dpkg-architecture -a "$CRECTANGLE_ARCH" -qDEB_HOST_MULTIARCH)/libc.so.6" |
        grep -E 'Class:|Machine:|Flags:') <(readelf -h "$root/bin/CRectangle" | grep -E 'Class:|Machine:|Flags:')
    bounded ${CRECTANGLE_EMULATOR:+"$CRECTANGLE_EMULATOR"} "$root/bin/CRectangle" </dev/null \
        >"$BATS_TEST_TMPDIR/out" 2>/dev/null || status=$?
    expect_report "$status" "$BATS_TEST_TMPDIR/out"
    # A synopsis, then an extended description.
    [ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ]
    head -1 "$root/share/doc/crectangle/copyright" |
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
    # The copyright file carries the licence texts: MIT's in full, the
    # GPL's and the LGPL's where Debian keeps them.
    grep -qF 'Permission is hereby granted, free of charge' "$root/share/doc/crectangle/copyright"
    grep -qF '/usr/share/common-licenses/GPL-3' "$root/share/doc/crectangle/copyright"
    grep -qF '/usr/share/common-licenses/LGPL-2.1' "$root/share/doc/crectangle/copyright"
    lacks -q '@[A-Z_]*@' "$root/share/doc/crectangle/copyright"
    gzip -dc "$root/share/doc/crectangle/changelog.gz" | head -1 | grep -q "^crectangle ($version) "
    # Its maintainer, the same in debian/control and at the changelog's entry.
    [ "$(dpkg-deb -f "$deb" Maintainer)" = "$(dpkg-parsechangelog -l "$CRECTANGLE_SOURCE/debian/changelog" -S Maintainer)" ]
    # Debian's way of building a program: linked dynamically, PIE, with
    # read-only relocations and immediate binding (hardening-check's other
    # lines cannot say yes: at -O2 no function keeps an array on the stack
    # for the protector, and Debian 12's flags have no stack-clash or
    # control-flow protection), and
    # Depends on the packages of the libraries it uses.
    readelf -h "$root/bin/CRectangle" | grep -q 'Type: *DYN'
    readelf -d "$root/bin/CRectangle" >"$BATS_TEST_TMPDIR/dynamic"
    for library in libstdc++.so.6 libc.so.6; do
        grep -qF "[$library]" "$BATS_TEST_TMPDIR/dynamic" ||
            { echo "the program does not need $library (readelf -d)"; return 1; }
    done
    # hardening-check runs readelf and objdump from PATH: the ones for the
    # program's architecture.
    mkdir "$BATS_TEST_TMPDIR/binutils"
    ln -s "$CRECTANGLE_READELF" "$BATS_TEST_TMPDIR/binutils/readelf"
    ln -s "$CRECTANGLE_OBJDUMP" "$BATS_TEST_TMPDIR/binutils/objdump"
    PATH=$BATS_TEST_TMPDIR/binutils:$PATH hardening-check "$root/bin/CRectangle" \
        >"$BATS_TEST_TMPDIR/hardening" 2>&1 || true
    for feature in "Position Independent Executable" "Read-only relocations" "Immediate binding"; do
        grep -qx " $feature: yes" "$BATS_TEST_TMPDIR/hardening" ||
            { echo "hardening-check finds no $feature:" && cat "$BATS_TEST_TMPDIR/hardening"; return 1; }
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    for package in libc6 libstdc++6; do
        tr , '\n' <<<"$depends" | grep -qxE " *${package//+/\\+} \(>= [0-9.]+\)" ||
            { echo "Depends, \"$depends\", has no $package (>= VERSION)"; return 1; }
    done
    # No lintian override, so that lintian's silence is the package's.
    [ ! -e "$root/share/lintian" ]
}

# bats test_tags=linux,deb
@test "the .deb's program runs here with the machine's loader and libraries for its architecture, as on its own machine" {
    local root program loader owner multiarch lib
    root=$(unpack "${packages[0]}")
    program=$(realpath "$root/bin/CRectangle")
    # A stand-in PAUSE lists the files mapped into the program's process
    # (qemu's, under the emulator): its first ancestor that maps the program.
    mkdir "$BATS_TEST_TMPDIR/bin"
    cat >"$BATS_TEST_TMPDIR/bin/PAUSE" <<EOF
#!/bin/sh
pid=\$\$
while pid=\$(awk '/^PPid:/ { print \$2 }' /proc/\$pid/status) && [ "\$pid" -gt 1 ]; do
    if grep -qF " $program" /proc/\$pid/maps; then
        awk '\$6 ~ /^\\// { print \$6 }' /proc/\$pid/maps | sort -u >"$BATS_TEST_TMPDIR/mapped"
        exit
    fi
done
EOF
    chmod +x "$BATS_TEST_TMPDIR/bin/PAUSE"
    PATH=$BATS_TEST_TMPDIR/bin:$PATH bounded ${CRECTANGLE_EMULATOR:+"$CRECTANGLE_EMULATOR"} "$program" \
        </dev/null >/dev/null
    cat "$BATS_TEST_TMPDIR/mapped"
    # The loader the program names, libc6's for its architecture, and the C
    # and C++ libraries from the machine's directory for the architecture,
    # not the copies of a cross toolchain (/usr/GNU_TYPE).
    loader=$(readelf -l "$program" | sed -n 's/.*\[Requesting program interpreter: \(.*\)\]$/\1/p')
    # dpkg knows the loader by the path as named (Debian 12) or, once libc6
    # has moved it below /usr, by its real path (Debian 13).
    owner=$({ dpkg -S "$loader"; dpkg -S "$(realpath "$loader")"; } 2>/dev/null | grep -v '^diversion' |
        head -n 1 | cut -d: -f1-2)
    [ "$owner" = "libc6:$CRECTANGLE_ARCH" ] ||
        { echo "the loader $loader belongs to ${owner:-no package}, not to libc6:$CRECTANGLE_ARCH"; return 1; }
    grep -qxF "$(realpath "$loader")" "$BATS_TEST_TMPDIR/mapped"
    multiarch=$(dpkg-architecture -a "$CRECTANGLE_ARCH" -qDEB_HOST_MULTIARCH)
    for lib in libc.so.6 libstdc++.so.6; do
        grep -qxF "$(realpath "/usr/lib/$multiarch/$lib")" "$BATS_TEST_TMPDIR/mapped"
    done
    lacks "^/usr/$(dpkg-architecture -a "$CRECTANGLE_ARCH" -qDEB_HOST_GNU_TYPE)/" "$BATS_TEST_TMPDIR/mapped"
}

# The tests of the .deb's build are its own, on the program Debian's flags
# built: dh_auto_test runs them, outside the nocheck profile (which a
# cross build has), and the build log holds what it said.
# bats test_tags=linux,deb
@test "the .deb's build ran every test with dh_auto_test, and all passed, unless it was built with nocheck" {
    local deb=${packages[0]} said passed failed total
    # What dh_auto_test said, up to the next step of dh's.
    said=$(awk '/^   dh_auto_test / { found = 1; next } found && /^   [^ ]/ { exit } found' "${deb%.deb}.build")
    if grep -qE '^ DEB_BUILD_OPTIONS="(.* )?nocheck[ "]' "${deb%.deb}.buildinfo"; then
        echo "built with nocheck; dh_auto_test said: ${said:-nothing}"
        grep -qF 'The call to "dh_auto_test' "${deb%.deb}.build"
        [ -z "$said" ]
    else
        echo "dh_auto_test said: ${said:-nothing, for it did not run}"
        # CTest's summary (percent passed, count failed, count run), the
        # GoogleTest among the tests passed, and none left out.
        read -r passed _ _ failed _ _ _ _ total < <(grep -E '^[0-9]+% tests passed, ' <<<"$said" || true)
        [ "$passed" = 100% ] && [ "$failed" = 0 ] && [ "$total" -gt 0 ]
        grep -qE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: rectangle \.+ +Passed' <<<"$said"
        lacks -F 'did not run' <<<"$said"
    fi
}

# Prints each start file that text file $1 names with the licence named
# after it, "FILE: LICENCE" a line, sorted: the notices and the Debian
# copyright file name them in prose, each list followed by its licence.
start_file_licences() {
    tr -s ' \n' '  ' <"$1" |
        grep -oE '\<[A-Za-z0-9]+\.o\>|L?GPL version [0-9.]+ or later( with the GCC Runtime Library Exception [0-9.]+)?' |
        awk '/\.o$/ { files[++n] = $0; next }
            { for (i = 1; i <= n; i++) print files[i] ": " $0; n = 0 }
            END { for (i = 1; i <= n; i++) print files[i] ": no licence named" }' | LC_ALL=C sort
}

# bats test_tags=linux,deb
@test "the .deb's copyright file names the start files of its notices, under the same licences" {
    local doc
    doc=$(unpack "${packages[0]}")/share/doc/crectangle
    start_file_licences "$doc/THIRD-PARTY-NOTICES" >"$BATS_TEST_TMPDIR/notices"
    cat "$BATS_TEST_TMPDIR/notices"
    [ -s "$BATS_TEST_TMPDIR/notices" ]
    expect_same "$BATS_TEST_TMPDIR/notices" <(start_file_licences "$doc/copyright")
}

# bats test_tags=linux,deb
@test "a used checkout's source package leaves out its build directory, and what dpkg-source leaves out by default" {
    local tree=$BATS_TEST_TMPDIR/crectangle-$CRECTANGLE_VERSION path
    mkdir "$tree"
    cp -R "$CRECTANGLE_SOURCE/debian" "$tree/"
    # A source file, what dpkg-source's own patterns name (an object, git's
    # directory), and the build directory a checkout's build made.
    for path in src/main.cpp src/main.o .git/HEAD build/release/CMakeCache.txt; do
        mkdir -p "$(dirname "$tree/$path")"
        echo "$path" >"$tree/$path"
    done
    (cd "$BATS_TEST_TMPDIR" && dpkg-source --build "$(basename "$tree")" >/dev/null)
    tar -tf "$BATS_TEST_TMPDIR/crectangle_$CRECTANGLE_VERSION.tar.xz" >"$BATS_TEST_TMPDIR/packed"
    expect_listed <({ (cd "$tree" && find debian -type f) && echo src/main.cpp; }) \
        <(grep -v '/$' "$BATS_TEST_TMPDIR/packed" | sed 's|^[^/]*/||') "the source package"
}

# bats test_tags=linux,tarball
@test "each tarball has an entry for its top folder, with the time and mode of its files" {
    local archive
    for archive in "$CRECTANGLE_BUILD/CRectangle-$CRECTANGLE_VERSION-Linux-$CRECTANGLE_PROCESSOR.tar.gz" \
        "$CRECTANGLE_BUILD/CRectangle-$CRECTANGLE_VERSION.tar.gz"; do
        echo "$archive"
        TZ=UTC tar -tvzf "$archive" --full-time >"$BATS_TEST_TMPDIR/list"
        grep -qE "^drwxr-xr-x .* $(basename "$archive" .tar.gz)/\$" "$BATS_TEST_TMPDIR/list"
        [ "$(awk '{ print $4, $5 }' "$BATS_TEST_TMPDIR/list" | sort -u | wc -l)" -eq 1 ]
    done
}

# bats test_tags=linux,tarball
@test "the user's plain build has no tests and makes documents that say it is linked dynamically" {
    local build=$BATS_TEST_TMPDIR/plain
    cmake -S "$CRECTANGLE_SOURCE" -B "$build" -G Ninja >/dev/null
    grep -x 'BUILD_TESTING:BOOL=OFF' "$build/CMakeCache.txt"
    [ ! -e "$build/tests" ] && [ ! -e "$build/CTestTestfile.cmake" ]
    grep -F 'linked dynamically' "$build/packaging/README"
    grep -F 'linked dynamically' "$build/packaging/THIRD-PARTY-NOTICES"
    lacks -n -e 'statically' -e 'relink' -e '\.deb' "$build/packaging/README" \
        "$build/packaging/THIRD-PARTY-NOTICES"
}

# bats test_tags=linux,tarball
@test "the source archive holds the committed tree at the commit's time, and unpacked alone builds the same packages" {
    local archive=$CRECTANGLE_BUILD/CRectangle-$CRECTANGLE_VERSION.tar.gz dir=$BATS_TEST_TMPDIR/source time
    (cd "$CRECTANGLE_BUILD" && sha256sum --strict -c "$(basename "$archive").sha256")
    mkdir "$dir"
    extract "$archive" "$dir"
    [ "$(ls -A "$dir")" = "CRectangle-$CRECTANGLE_VERSION" ]
    dir=$dir/CRectangle-$CRECTANGLE_VERSION
    [ ! -e "$dir/.git" ] && [ ! -e "$dir/build" ]
    # The files of the tree, a symbolic link (LICENSES/MIT.txt) archived as
    # the file it names. One time on every file and directory, the
    # commit's: git's, or the one packaging/commit-time holds outside a
    # checkout (the sources are themselves an unpacked archive).
    source_files "$CRECTANGLE_SOURCE" >"$BATS_TEST_TMPDIR/files"
    if [ -e "$CRECTANGLE_SOURCE/.git" ]; then
        time=$(git -c safe.directory='*' -C "$CRECTANGLE_SOURCE" log -1 --format=%ct)
    else
        time=$(cat "$CRECTANGLE_SOURCE/packaging/commit-time")
    fi
    diff "$BATS_TEST_TMPDIR/files" <(files_below "$dir")
    [ "$(find "$dir" -mindepth 1 -exec stat -c %Y {} + | sort -u)" = "$time" ]
    [ "$(cat "$dir/packaging/commit-time")" = "$time" ]
    expect_modes "$dir"

    # Outside a git checkout, the packages take their time from
    # packaging/commit-time, not from the files, which a copy or
    # `tar xm` does not keep.
    find "$dir" -exec touch {} +
    (cd "$dir" && env -u SOURCE_DATE_EPOCH cmake --preset release -DBUILD_TESTING=OFF >/dev/null &&
        cmake --build --preset release >/dev/null &&
        env -u SOURCE_DATE_EPOCH cpack --preset release >/dev/null &&
        env -u SOURCE_DATE_EPOCH cpack --preset source >/dev/null)
    "$dir/build/release/CRectangle" </dev/null 2>/dev/null >"$BATS_TEST_TMPDIR/out"
    expect_same "$CRECTANGLE_REPORT" "$BATS_TEST_TMPDIR/out" "$CRECTANGLE_REPORT" stdout
    for package in "${packages[@]}" "$archive"; do
        cmp "$package" "$dir/build/release/$(basename "$package")"
    done
}

# Stripping again stamps the header with the commit's time (and a checksum),
# so the installed executable differs from the built one in those two fields
# alone. (The zip's is this one: see the next case.)
# bats test_tags=windows
@test "the installed (--strip) executable reads back the same, with no symbols" {
    cmake --install "$CRECTANGLE_BUILD" --prefix "$BATS_TEST_TMPDIR/installed" --strip >/dev/null
    expect_pe_info "$BATS_TEST_TMPDIR/installed/CRectangle.exe"
}

# bats test_tags=windows
@test "the zip's CRectangle.exe is the installed one and runs from the unpacked folder" {
    local prefix
    prefix=$(unpack "${packages[0]}")
    cmake --install "$CRECTANGLE_BUILD" --strip --prefix "$BATS_TEST_TMPDIR/installed" >/dev/null
    cmp "$BATS_TEST_TMPDIR/installed/CRectangle.exe" "$prefix/CRectangle.exe"
    local status=0
    CRECTANGLE=$prefix/CRectangle.exe program </dev/null >"$BATS_TEST_TMPDIR/out" || status=$?
    expect_report "$status" "$BATS_TEST_TMPDIR/out"
}
