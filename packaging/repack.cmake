# Run by CPack on the packages it made, before it copies them out and
# writes their checksums.
#
# Each tarball and zip is written again by bsdtar (Debian package
# libarchive-tools), for two things CPack's archives take from the build
# instead of the source: the order of their members, which is the order in
# which the build's file system lists a directory (ext4, tmpfs and a
# shuffled order differ), and their owner, the building user (in a zip,
# the ids of the Info-ZIP Unix extra field), where a root build records
# root. bsdtar lists the package as an mtree specification of each
# member's type, mode and time, which is sorted by name and given root
# (0:0) as owner, and packs what it names from the package unpacked: the
# same members with the same modes and times, and nothing else of the
# unpacked files. A tarball is compressed without a name or time; a zip's
# times are DOS times in the zone UTC (cpack-per-package.cmake).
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
    message(WARNING "bsdtar not found (Debian package libarchive-tools): ${package} keeps "
      "the file system's order of its members and records the builder as their owner")
    continue()
  endif()
  set(work "${package}.unpacked")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}/files")
  execute_process(COMMAND "${bsdtar}" -x -p -f "${package}" -C "${work}/files"
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(
    COMMAND "${bsdtar}" -c -f - --format=mtree "--options=!all,type,mode,time" "@${package}"
    COMMAND sed -e 1d -e "s|^\\./||"
    COMMAND env LC_ALL=C sort
    OUTPUT_VARIABLE spec COMMAND_ERROR_IS_FATAL ANY)
  file(WRITE "${work}/spec" "#mtree\n/set uid=0 gid=0 uname=root gname=root\n${spec}")
  execute_process(COMMAND "${bsdtar}" -c -f "${package}" ${format} "@${work}/spec"
    WORKING_DIRECTORY "${work}/files" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${work}")
endforeach()

