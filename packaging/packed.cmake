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
# times are DOS times in the zone UTC (cpack-options.cmake).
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

# CPack's Debian generator counts in the .deb's Installed-Size the sizes
# its build's file system gives the staged directories (4096 bytes each on
# ext4, less on tmpfs). The size is counted again as dpkg-gencontrol counts
# it, from the package's own files: each regular file its size in KiB,
# rounded up, and each directory (the top one too) 1 KiB; and the control
# member is written again with it, its members in their order, owned by
# root and with their times, compressed without a name or time. Each
# member of the .deb's ar archive has a header of 60 bytes of text, the
# mode at 40 (8 bytes, octal) and the size at 48 (10 bytes); the data
# follows, padded to an even length with a newline; the first header
# follows the 8 bytes of "!<arch>\n".
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(work "${package}.unpacked")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}/control" "${work}/data")
  # Where each member's header and data begin, and its size.
  file(SIZE "${package}" size)
  set(header 8)
  while(header LESS size)
    file(READ "${package}" fields OFFSET ${header} LIMIT 60)
    string(SUBSTRING "${fields}" 0 16 name)
    string(REGEX REPLACE "[/ ]+$" "" name "${name}")
    string(SUBSTRING "${fields}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    math(EXPR start "${header} + 60")
    if(name MATCHES "^(control|data)\\.tar")
      set(${CMAKE_MATCH_1}_name "${name}")
      set(${CMAKE_MATCH_1}_header ${header})
      execute_process(
        COMMAND dd "if=${package}" "of=${work}/${name}" bs=64K iflag=skip_bytes,count_bytes
          skip=${start} count=${member_size} status=none
        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    math(EXPR header "${start} + ${member_size} + ${member_size} % 2")
  endwhile()
  foreach(part control data)
    execute_process(COMMAND tar -xpf "${work}/${${part}_name}" --no-same-owner -C "${work}/${part}"
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()

  set(kib 1)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${work}/data/*")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${entry}")
      math(EXPR kib "${kib} + 1")
    else()
      file(SIZE "${entry}" bytes)
      math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()
  file(READ "${work}/control/control" control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
  file(TIMESTAMP "${work}/control/control" time "%s" UTC)
  file(WRITE "${work}/control/control" "${control}")
  execute_process(COMMAND touch -d "@${time}" "${work}/control/control" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND tar -tf "${work}/${control_name}" OUTPUT_FILE "${work}/control.list"
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(
    COMMAND tar -cf - -C "${work}/control" --no-recursion --verbatim-files-from
      -T "${work}/control.list" --format=gnu --owner=root:0 --group=root:0
    COMMAND gzip -9n
    OUTPUT_FILE "${work}/control.new" COMMAND_ERROR_IS_FATAL ANY)

  # The ar archive again: what precedes the control member, its header
  # with the new size, the new member, and what follows it.
  file(SIZE "${work}/control.new" control_size)
  file(READ "${package}" fields OFFSET ${control_header} LIMIT 60)
  string(SUBSTRING "${fields}" 0 48 fields)
  string(LENGTH "${control_size}" digits)
  math(EXPR blanks "10 - ${digits}")
  string(REPEAT " " ${blanks} blanks)
  set(padding "")
  if(control_size MATCHES "[13579]$")
    set(padding "\n")
  endif()
  file(WRITE "${work}/control.header" "${fields}${control_size}${blanks}`\n")
  file(WRITE "${work}/control.padding" "${padding}")
  execute_process(
    COMMAND dd "if=${package}" bs=64K iflag=count_bytes count=${control_header} status=none
    COMMAND_ERROR_IS_FATAL ANY OUTPUT_FILE "${work}/before")
  execute_process(
    COMMAND dd "if=${package}" bs=64K iflag=skip_bytes skip=${data_header} status=none
    COMMAND_ERROR_IS_FATAL ANY OUTPUT_FILE "${work}/after")
  execute_process(
    COMMAND cat "${work}/before" "${work}/control.header" "${work}/control.new"
      "${work}/control.padding" "${work}/after"
    OUTPUT_FILE "${package}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${work}")
endforeach()

# CPack's ar, which holds the members of a .deb,
# gives them the modes the builder's umask left on the files it packed;
# each member gets 0644, the mode dpkg-deb gives them, so that the .deb is
# the same whatever the umask. An ar member's header is 60 bytes of text,
# the mode at 40 (8 bytes, octal) and the size at 48 (10 bytes); the data
# follows, padded to an even length; the first header follows the 8 bytes
# of "!<arch>\n".
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" size)
  set(header 8)
  while(header LESS size)
    file(READ "${package}" fields OFFSET ${header} LIMIT 60)
    string(SUBSTRING "${fields}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    math(EXPR mode "${header} + 40")
    execute_process(
      COMMAND sh -c "printf '100644  ' | dd of=\"$0\" bs=1 seek=\"$1\" conv=notrunc status=none"
        "${package}" ${mode}
      COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
