"""Prints what Windows reads from an executable besides its code, one fact a
line: the version information, the manifest's identity, execution level
and supported systems, the imported DLLs, the symbol table and any debug sections.
Usage: /usr/bin/python3 pe_info.py FILE (needs Debian's python3-pefile)."""

import sys
import xml.etree.ElementTree as ET

import pefile

RT_MANIFEST = 24
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"


def version_info(pe):
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                for key, value in sorted(table.entries.items()):
                    print(f"string {table.LangID.decode()} {key.decode()}: {value.decode()}")
    for fixed in getattr(pe, "VS_FIXEDFILEINFO", []):
        for name in ("File", "Product"):
            ms = getattr(fixed, f"{name}VersionMS")
            ls = getattr(fixed, f"{name}VersionLS")
            print(f"fixed {name}Version: {ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}")


def manifests(pe):
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in resources.entries if resources else []:
        if kind.id != RT_MANIFEST:
            continue
        for name in kind.directory.entries:
            for lang in name.directory.entries:
                data = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
                yield name.id, ET.fromstring(data)


def manifest_info(pe):
    for ident, root in manifests(pe):
        print(f"manifest {ident}")
        for identity in root.iter("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity"):
            print(f"manifest assemblyIdentity: name={identity.get('name')} version={identity.get('version')}"
                  f" processorArchitecture={identity.get('processorArchitecture')}")
        for level in root.iter(f"{ASM_V3}requestedExecutionLevel"):
            # uiAccess is false where the manifest leaves it out.
            print(f"manifest requestedExecutionLevel: {level.get('level')}"
                  f" uiAccess={level.get('uiAccess', 'false')}")
        for system in root.iter(f"{COMPAT}supportedOS"):
            print(f"manifest supportedOS: {system.get('Id')}")


def section_name(pe, section):
    """A name longer than 8 bytes is "/n", n its offset in the COFF string
    table, which follows the symbol table (and may outlive it)."""
    name = section.Name.rstrip(b"\0").decode()
    if not name.startswith("/"):
        return name
    table = pe.FILE_HEADER.PointerToSymbolTable + 18 * pe.FILE_HEADER.NumberOfSymbols
    start = table + int(name[1:])
    return pe.__data__[start:pe.__data__.find(b"\0", start)].decode()


def main():
    pe = pefile.PE(sys.argv[1])
    version_info(pe)
    manifest_info(pe)
    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        print(f"import: {entry.dll.decode()}")
    print(f"symbols: {pe.FILE_HEADER.NumberOfSymbols}")
    for section in pe.sections:
        name = section_name(pe, section)
        if name.startswith(".debug"):
            print(f"debug section: {name}")


main()
