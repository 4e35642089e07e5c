# Run by CPack on the packages it made, before it copies them out and
# writes their checksums. CPack's ar, which holds the members of a .deb,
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
