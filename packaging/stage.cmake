# Run by CPack on the staged files, before it packs them. Adds the files
# that only the Debian package carries, then gives every staged file and
# directory the time of the commit being packaged (SOURCE_DATE_EPOCH, set
# by source-date-epoch.cmake), so that two builds of one commit, wherever
# and whenever, make the same packages.

set(stage "${CPACK_TEMPORARY_DIRECTORY}")

if(CPACK_GENERATOR STREQUAL "DEB")
  set(doc "${stage}/usr/share/doc/crectangle")
  foreach(file IN LISTS CPACK_CRECTANGLE_DEBIAN_FILES)
    get_filename_component(name "${file}" NAME)
    file(COPY_FILE "${file}" "${doc}/${name}")
  endforeach()
  file(MAKE_DIRECTORY "${stage}/usr/share/lintian/overrides")
  file(COPY_FILE "${CPACK_CRECTANGLE_LINTIAN_OVERRIDES}"
    "${stage}/usr/share/lintian/overrides/crectangle")
endif()

if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND find "${stage}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
    COMMAND_ERROR_IS_FATAL ANY)
endif()
