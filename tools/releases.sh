#!/bin/sh
# The Debian releases the project is built and tested on, oldest first,
# for the scripts that source this file (. tools/releases.sh).
releases='bookworm trixie'

# Passes if $1 is one of them.
is_release() {
    case " $releases " in
    *" ${1:-none} "*) ;;
    *) return 1 ;;
    esac
}

# Prints the machine's own Debian release where it is one of them, else the
# oldest.
machine_release() {
    set -- "$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release 2>/dev/null)"
    if is_release "$1"; then echo "$1"; else echo "${releases%% *}"; fi
}
