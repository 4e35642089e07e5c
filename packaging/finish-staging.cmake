# Run by CPack on the staged files, before it packs them: the binary
# packages and the source archive. Gives every staged file and directory
# the mode it is meant to have, whatever the builder's umask (0755 for
# directories and programs, 0644 for the rest), and the time of the commit
# being packaged (SOURCE_DATE_EPOCH), so that two builds of one commit,
# wherever and whenever, make the same packages.
include(${CMAKE_CURRENT_LIST_DIR}/source-date-epoch.cmake)
set(stage "${CPACK_TEMPORARY_DIRECTORY}")

execute_process(
  COMMAND find "${stage}" ( -type d -o -type f -perm /111 ) -exec chmod 0755 {} +
    -o -type f -exec chmod 0644 {} +
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find "${stage}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
  COMMAND_ERROR_IS_FATAL ANY)
