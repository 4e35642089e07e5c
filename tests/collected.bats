# The packages that tools/collect-packages gathered in build/packages,
# each fact read from the packages themselves, never from the code that
# made them: SHA256SUMS lists every file there, and each .deb's name, its
# Architecture field, its program's ELF machine and its README agree on
# the architecture. tools/collect-packages runs it once it has gathered
# them.

setup() {
    load helpers
    cd "$BATS_TEST_DIRNAME/../build/packages" || return
}

# Each Debian architecture a .deb is made for (the machine's, and
# architectures.txt's), and the machine readelf -h names for its programs.
elf_machines='amd64 Advanced Micro Devices X86-64
arm64 AArch64
armhf ARM
i386 Intel 80386'

@test "SHA256SUMS lists every package of build/packages, each once, and each checks out" {
    find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' >"$BATS_TEST_TMPDIR/files"
    [ -s "$BATS_TEST_TMPDIR/files" ] || { echo "build/packages holds no package"; return 1; }
    sed -E 's/^[0-9a-f]{64} [ *]//' SHA256SUMS >"$BATS_TEST_TMPDIR/listed"
    expect_listed "$BATS_TEST_TMPDIR/files" "$BATS_TEST_TMPDIR/listed" SHA256SUMS
    sha256sum --strict -c SHA256SUMS
}

@test "each .deb's name, Architecture field, program and README give it one architecture" {
    local deb arch field root machine wanted said cpu status=0
    local -a debs=(*.deb)
    [ -f "${debs[0]}" ] || { echo "build/packages holds no .deb"; return 1; }
    for deb in "${debs[@]}"; do
        arch=${deb%.deb}
        arch=${arch##*_}
        field=$(dpkg-deb -f "$deb" Architecture)
        root=$BATS_TEST_TMPDIR/$arch
        dpkg-deb -x "$deb" "$root"
        machine=$(readelf -h "$root/usr/bin/CRectangle" | sed -n 's/^ *Machine: *//p')
        wanted=$(awk -v arch="$arch" '$1 == arch { sub(/^[^ ]+ /, ""); print }' <<<"$elf_machines")
        said=$(tr -s '\n ' '  ' <"$root/usr/share/doc/crectangle/README" |
            sed -n 's/.*The program is for \([^.]*\) Debian\..*/\1/p')
        cpu=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)
        echo "$deb: Architecture $field; the program is for $machine; the README says \"$said\""
        [ "$field" = "$arch" ] || { echo "  its Architecture is $field, its name's $arch" && status=1; }
        [ -n "$wanted" ] || { echo "  tests/collected.bats gives $arch no ELF machine" && status=1; }
        [ -z "$wanted" ] || [ "$machine" = "$wanted" ] ||
            { echo "  its program is for $machine, $arch's are for $wanted" && status=1; }
        [ "$said" = "$cpu ($arch)" ] ||
            { echo "  its README says the program is for \"$said\", not \"$cpu ($arch)\" (Debian's CPU of $arch)" && status=1; }
    done
    return "$status"
}
