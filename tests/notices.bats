# The third-party notices this build made, against what its link took in
# (the build's own, so that the Debian package's build checks the notices
# its .deb ships, with dh_auto_test):
#   CRECTANGLE_HOST      linux or windows
#   CRECTANGLE_DOC_TAGS  what the documents are made for (helpers.bash)
#   CRECTANGLE_MAP       the linker's map of the executable
#   CRECTANGLE_NOTICES   the notices of this host's executable
# and CRECTANGLE_LICENSE (helpers.bash).

setup() {
    load helpers
}

@test "the notices name every runtime archive and start file the executable was linked from" {
    local linked file
    # Archives that gave members to the link (the lines of the map that
    # start with an archive's path: ld's headings follow the locale of the
    # build), and the start files loaded.
    linked=$(grep -oE '^/[^ (]+\.a\(' "$CRECTANGLE_MAP" | sed 's|.*/||; s/($//'
        grep -oE '^LOAD /[^ ]+\.o$' "$CRECTANGLE_MAP" | sed 's|.*/||')
    linked=$(sort -u <<<"$linked")
    echo "linked in:" $linked
    grep -qE '^(S?crt1|crt2)\.o$' <<<"$linked" # the map was read
    for file in $linked; do
        grep -qF " $file" "$CRECTANGLE_NOTICES" || { echo "not in the notices: $file"; return 1; }
    done
}

@test "the notices hold the text of every licence they name" {
    local phrase
    local -a phrases=("GCC RUNTIME LIBRARY EXCEPTION" "$(copyright_line)")
    if [ "$CRECTANGLE_HOST" = windows ]; then
        phrases+=("Names of the copyright holders must not be used to endorse" # ZPL 2.1
            "Copyright (c) 1997-2001 Lucent Technologies"
            "LUCENT DISCLAIMS ALL WARRANTIES"
            "Copyright (c) 2011-2016 the mingw-w64 project"
            "Permission is hereby granted, free of charge" # winpthreads
            "Neither the name of Lockless Inc.")
    elif tagged static; then
        phrases+=("linked statically"
            "covered by the LGPL 2.1"
            "relink the program"
            "CRectangle-$CRECTANGLE_VERSION.tar.gz" # where the source is
            "All code incorporated from 4.4 BSD") # glibc's other notices
    else
        # The start files' own exception; no obligation of a static link.
        phrases+=("linked dynamically" "the Free Software Foundation gives you unlimited")
        lacks -n -e 'relink' -e 'statically' -e 'libc\.a' "$CRECTANGLE_NOTICES"
    fi
    if tagged deb; then
        phrases+=("/usr/share/common-licenses/LGPL-2.1")
        lacks -n ' licenses/' "$CRECTANGLE_NOTICES"
    fi
    # The project's own notice comes with the notices' LICENSE beside them.
    cat "$CRECTANGLE_NOTICES" "$CRECTANGLE_LICENSE" >"$BATS_TEST_TMPDIR/all"
    for phrase in "${phrases[@]}"; do
        grep -qF "$phrase" "$BATS_TEST_TMPDIR/all" || { echo "missing: $phrase"; return 1; }
    done
    ! grep -q '@[A-Z_]*@' "$CRECTANGLE_NOTICES" # every version filled in
}
