"""Reads a machine-readable copyright file: Debian's copyright format, which
REUSE's .reuse/dep5 follows too, parsed by Debian's python3-debian.

Given the files of the tree on standard input, one a line, prints what the
copyright file gives each, one "FILE | LICENCE | COPYRIGHT" a line, in the
order given: the licence by its SPDX name (Debian names some licences
otherwise) and the copyright with its white space collapsed, as the last
Files stanza that matches the file says; "FILE | none | none" where none
does. Two copyright files that agree print the same.

With --texts LICENSES, prints instead, for each licence text the copyright
file holds (the License paragraphs, and the text of a Files stanza's
License field), whether REUSE's copy of that licence, LICENSES/NAME.txt,
holds it too, white space aside; fails if one does not, or if the file
holds no text.

Usage: /usr/bin/python3 copyrights.py COPYRIGHT_FILE <FILES
       /usr/bin/python3 copyrights.py COPYRIGHT_FILE --texts LICENSES"""

import pathlib
import sys

from debian.copyright import Copyright

# Debian's names for the licences whose SPDX names differ.
SPDX = {"Expat": "MIT"}


def spdx(name):
    return SPDX.get(name, name)


def collapsed(text):
    return " ".join(text.split())


def table(copyright):
    for name in sys.stdin.read().splitlines():
        stanza = copyright.find_files_paragraph(name)
        if stanza is None:
            print(f"{name} | none | none")
        else:
            print(f"{name} | {spdx(stanza.license.synopsis)} | {collapsed(stanza.copyright)}")


def texts(copyright, path, licenses):
    held = [p.license for p in copyright.all_license_paragraphs()]
    held += [p.license for p in copyright.all_files_paragraphs() if p.license.text]
    missing = not held
    if missing:
        print(f"{path} holds no licence text")
    for licence in held:
        reuse = pathlib.Path(licenses, spdx(licence.synopsis) + ".txt")
        has = reuse.exists() and collapsed(licence.text) in collapsed(reuse.read_text())
        print(f"{path}'s text of {licence.synopsis}: {reuse} {'holds' if has else 'lacks'} it")
        missing |= not has
    return not missing


def main():
    args = sys.argv[1:]
    if len(args) not in (1, 3) or len(args) == 3 and args[1] != "--texts":
        sys.exit("usage: copyrights.py COPYRIGHT_FILE [--texts LICENSES]")
    with open(args[0], encoding="utf-8") as file:
        copyright = Copyright(file)
    if len(args) == 1:
        table(copyright)
    elif not texts(copyright, args[0], args[2]):
        sys.exit(1)


main()
