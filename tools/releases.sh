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

# Prints the machine's own Debian release, or says it is none of them and fails.
machine_release() {
    set -- "$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release 2>/dev/null)"
    is_release "$1" && echo "$1" && return
    echo "This machine's Debian release, ${1:-unknown} (/etc/os-release), is not one of tools/releases.sh's: $releases" >&2
    return 1
}
