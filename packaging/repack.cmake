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

# A .deb is an ar archive. Each member has a header of 60 bytes of text,
# the name at 0 (16 bytes), the mode at 40 (8 bytes, octal) and the size
# at 48 (10 bytes); its data follows, padded to an even length with a
# newline; the first header follows the 8 bytes of "!<arch>\n".
# ar_members(PACKAGE) sets `members` to NAME:HEADER:SIZE for each member,
# HEADER being where its header begins.
function(ar_members package)
  set(list "")
  file(SIZE "${package}" size)
  set(header 8)
  while(header LESS size)
    file(READ "${package}" fields OFFSET ${header} LIMIT 60)
    string(SUBSTRING "${fields}" 0 16 name)
    string(REGEX REPLACE "[/ ]+$" "" name "${name}")
    string(SUBSTRING "${fields}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    list(APPEND list "${name}:${header}:${member_size}")
    math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
  set(members "${list}" PARENT_SCOPE)
endfunction()

# CPack's Debian generator counts in the .deb's Installed-Size the sizes
# its build's file system gives the staged directories (4096 bytes each on
# ext4, less on tmpfs). The size is counted again as dpkg-gencontrol counts
# it, from the package's own files: each regular file its size in KiB,
# rounded up, and each directory (the top one too) 1 KiB; and the control
# member is written again with it, its members in their order, owned by
# root and with their times, compressed without a name or time.
#
# Then CPack's ar gives the members the modes the builder's umask left on
# the files it packed; each member gets 0644, the mode dpkg-deb gives
# them, so that the .deb is the same whatever the umask.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(work "${package}.unpacked")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}/control" "${work}/data")
  ar_members("${package}")
  foreach(member IN LISTS members)
    string(REPLACE ":" ";" member "${member}")
    list(GET member 0 name)
    if(name MATCHES "^(control|data)\\.tar")
      set(part ${CMAKE_MATCH_1})
      set(${part}_name "${name}")
      list(GET member 1 ${part}_header)
      list(GET member 2 member_size)
      math(EXPR start "${${part}_header} + 60")
      execute_process(
        COMMAND dd "if=${package}" "of=${work}/${name}" bs=64K iflag=skip_bytes,count_bytes
          skip=${start} count=${member_size} status=none
        COMMAND_ERROR_IS_FATAL ANY)
      execute_process(COMMAND tar -xpf "${work}/${name}" --no-same-owner -C "${work}/${part}"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()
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

  ar_members("${package}")
  foreach(member IN LISTS members)
    string(REPLACE ":" ";" member "${member}")
    list(GET member 1 header)
    math(EXPR mode "${header} + 40")
    execute_process(
      COMMAND sh -c "printf '100644  ' | dd of=\"$0\" bs=1 seek=\"$1\" conv=notrunc status=none"
        "${package}" ${mode}
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endforeach()
