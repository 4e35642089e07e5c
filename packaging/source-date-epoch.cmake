# Run first at install time, and so when CPack stages the packages: sets
# SOURCE_DATE_EPOCH, unless it is set already, to the time of the commit
# being installed. strip writes it into the header of a Windows executable
# (instead of the clock's time), CPack leaves the time out of its gzip
# headers and gives it to the members of a .deb, and the staging script
# gives it to every staged file.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(
    COMMAND git -c safe.directory=* -C "${CMAKE_CURRENT_LIST_DIR}/.." log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    message(WARNING "Not a git checkout and no SOURCE_DATE_EPOCH: "
      "the installed files keep the times of this build")
  else()
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  endif()
endif()
