# Run first at install time, and so when CPack stages the packages, and by
# the staging scripts: sets SOURCE_DATE_EPOCH, unless it is set already, to
# the time of the commit being installed. strip writes it into the header
# of a Windows executable (instead of the clock's time), CPack leaves the
# time out of its gzip headers and gives it to the members of a .deb, and
# the staging script gives it to every staged file.
#
# In a git checkout (a shallow one too) git gives the commit's time.
# Outside one, packaging/commit-time holds it: `git archive` writes it
# there (export-subst, .gitattributes), and so does the source archive's
# staging (source-files.cmake), so the time comes from the tree, not from
# its files' times, which a copy or `tar xm` does not keep. A tree that has
# neither (a copied checkout without .git) takes the time of its top
# CMakeLists.txt.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(source_dir "${CMAKE_CURRENT_LIST_DIR}/..")
  file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/commit-time" epoch LIMIT_COUNT 1)
  if(EXISTS "${source_dir}/.git")
    execute_process(
      COMMAND git -c safe.directory=* -C "${source_dir}" log -1 --format=%ct
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  elseif(NOT epoch MATCHES "^[0-9]+$")
    file(TIMESTAMP "${source_dir}/CMakeLists.txt" epoch "%s" UTC)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
