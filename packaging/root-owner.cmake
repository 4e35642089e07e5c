# Run by CPack on the packages it made, before it copies them out and
# writes their checksums. CPack's tarballs record the builder's user and
# group as the owner of every file, and its zip carries their ids (the
# Info-ZIP Unix extra field); the .deb records root. bsdtar (Debian
# package libarchive-tools) writes each tarball and zip again with the
# files owned by root (0:0), as a root build records them, so that the
# packages are the same whoever builds them.
find_program(bsdtar bsdtar)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.tar\\.gz$")
    set(format --format=paxr -z --options=gzip:!timestamp)
  elseif(package MATCHES "\\.zip$")
    set(format --format=zip)
  else()
    continue()
  endif()
  if(NOT bsdtar)
    message(WARNING "bsdtar not found (Debian package libarchive-tools): "
      "${package} records the builder as the owner of its files")
    continue()
  endif()
  file(RENAME "${package}" "${package}.by-builder")
  execute_process(
    COMMAND "${bsdtar}" -c -f "${package}" ${format}
      --uid 0 --gid 0 --uname root --gname root "@${package}.by-builder"
    COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${package}.by-builder")
endforeach()
