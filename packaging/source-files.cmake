# Run by CPack to stage the source archive (cpack-per-package.cmake sets
# it for that package only): copies the files of the source tree into the
# staging directory. In a git checkout those are the files git tracks;
# outside one (an unpacked source archive or `git archive`) each file, or
# link to one, outside build/ and this build's directory (unless that is
# the tree): find enters neither, and follows no link, as build/ may hold
# one to / (a Wine prefix's drive Z:). Each copy is a new file in a
# directory made here, so a read-only tree packages too; finish-staging.cmake
# gives them their modes and times. packaging/commit-time gets the commit's
# time, as `git archive` writes it there (source-date-epoch.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/source-date-epoch.cmake)
set(source "${CPACK_CRECTANGLE_SOURCE_DIR}")
set(stage "${CMAKE_INSTALL_PREFIX}")

if(EXISTS "${source}/.git")
  set(list_files git -c safe.directory=* -c core.quotePath=off ls-files)
else()
  set(list_files find . -mindepth 1 ( -path ./build -o -samefile "${CPACK_CRECTANGLE_BINARY_DIR}" )
    -prune -o -xtype f -printf "%P\\n")
endif()
execute_process(COMMAND ${list_files} WORKING_DIRECTORY "${source}"
  OUTPUT_VARIABLE files OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" files "${files}")

foreach(file IN LISTS files)
  get_filename_component(dir "${stage}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  if(file STREQUAL "packaging/commit-time")
    file(WRITE "${stage}/${file}" "$ENV{SOURCE_DATE_EPOCH}\n")
  else()
    file(COPY_FILE "${source}/${file}" "${stage}/${file}")
  endif()
endforeach()
