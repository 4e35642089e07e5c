# An install's first step, CPack's staging's too: makes the directories
# the install puts files in (crectangle_install_dirs, below the prefix)
# and their missing parents with mode 0755, as mkdir -p makes them under
# umask 022, where install() would give them the builder's umask. A
# directory that exists keeps its mode.
list(TRANSFORM crectangle_install_dirs PREPEND "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/" OUTPUT_VARIABLE paths)
execute_process(COMMAND sh -c "umask 022 && mkdir -p -- \"$@\"" sh ${paths} COMMAND_ERROR_IS_FATAL ANY)
