# Run first at install time, and so when CPack stages the packages, and by
# the staging script: sets SOURCE_DATE_EPOCH, unless it is set already, to
# the time of the commit being installed. strip writes it into the header
# of a Windows executable (instead of the clock's time), CPack leaves the
# time out of its gzip headers and gives it to the members of a .deb, and
# the staging script gives it to every staged file.
#
# Outside a git checkout (the source archive unpacked), the commit's time
# is that of the top CMakeLists.txt, which the source archive gives every
# file.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(source_dir "${CMAKE_CURRENT_LIST_DIR}/..")
  if(EXISTS "${source_dir}/.git")
    execute_process(
      COMMAND git -c safe.directory=* -C "${source_dir}" log -1 --format=%ct
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  else()
    file(TIMESTAMP "${source_dir}/CMakeLists.txt" epoch "%s" UTC)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
