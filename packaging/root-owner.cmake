# Run by CPack on the packages it made, before it copies them out and
# writes their checksums. CPack's tarballs record the builder's user and
# group as the owner of every file, and its zip carries their ids (the
# Info-ZIP Unix extra field); the .deb records root. So bsdtar (Debian
# package libarchive-tools) writes each tarball and zip again, the same
# members (sorted by name) with the same modes and times, owned by root
# (0:0) as a root build records them: it lists the package as an mtree
# specification of types, modes and times, adds the owner to it, and packs
# the files the specification names from the package unpacked. Only what
# the specification holds, and each file's contents, go into the package:
# nothing else of the unpacked files (their access times).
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
  set(work "${package}.owner")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}/files")
  execute_process(COMMAND "${bsdtar}" -x -p -f "${package}" -C "${work}/files"
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(
    COMMAND "${bsdtar}" -c -f "${work}/spec" --format=mtree "--options=!all,type,mode,time"
      "@${package}"
    COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${work}/spec" spec)
  # The owner for every member, and the names as the package has them
  # (without the "./" that mtree puts first).
  string(REGEX REPLACE "^#mtree\n" "#mtree\n/set uid=0 gid=0 uname=root gname=root\n" spec "${spec}")
  string(REGEX REPLACE "\n\\./" "\n" spec "${spec}")
  file(WRITE "${work}/spec" "${spec}")
  execute_process(COMMAND "${bsdtar}" -c -f "${package}" ${format} "@${work}/spec"
    WORKING_DIRECTORY "${work}/files" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${work}")
endforeach()
