# Writes and installs the files that name installed folders: the six menu
# entries (Exec= and Path=) and the manual page. It runs at install time, so
# the folders are those of the prefix the game is installed under
# (`cmake --install --prefix`, /usr in the package), not only the prefix it
# was configured with. install(CODE) in CMakeLists.txt sets its inputs.

# A folder under the prefix as GNUInstallDirs makes CMAKE_INSTALL_FULL_<dir>.
function(full_install_dir dir result)
  if(IS_ABSOLUTE "${dir}")
    set(${result} "${dir}" PARENT_SCOPE)
  else()
    set(${result} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

full_install_dir("${WHEELWORD_INSTALL_GAMESDIR}" GAMES_DIR)
full_install_dir("${WHEELWORD_INSTALL_DATADIR}" DATA_DIR)
full_install_dir("${CMAKE_INSTALL_DATADIR}/applications" APPLICATIONS_DIR)
full_install_dir("${CMAKE_INSTALL_MANDIR}/man6" MAN6_DIR)

# A folder of its own for each destination, so that two installs at once
# (a test's and the package's) do not write over each other; it goes when
# the files are installed.
string(SHA1 destination "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(stage "${WHEELWORD_STAGE_DIR}/${destination}")
file(REMOVE_RECURSE "${stage}")

set(entries)
# Edition 0 is wheelword, which plays the host's own word; its entry's id is
# the game's desktop name alone.
foreach(EDITION IN LISTS WHEELWORD_EDITIONS)
  if(EDITION EQUAL 0)
    set(PROGRAM wheelword)
    set(ENTRY_NAME "Wheelword: your own word")
    set(ENTRY_NAME_RU "Барабан: своё слово")
    set(ENTRY_COMMENT "Spin the wheel and uncover a word the host types in")
    set(ENTRY_COMMENT_RU "Крутите барабан и откройте слово, которое загадал ведущий")
    set(entry "${stage}/applications/${WHEELWORD_APP_ID}.desktop")
  else()
    set(PROGRAM wheelword${EDITION})
    set(ENTRY_NAME "Wheelword, puzzle ${EDITION}")
    set(ENTRY_NAME_RU "Барабан, загадка ${EDITION}")
    set(ENTRY_COMMENT "Spin the wheel and uncover hidden word number ${EDITION}")
    set(ENTRY_COMMENT_RU "Крутите барабан и откройте загаданное слово № ${EDITION}")
    set(entry "${stage}/applications/${WHEELWORD_APP_ID}${EDITION}.desktop")
  endif()
  configure_file("${WHEELWORD_SOURCE_DIR}/wheelword.desktop.in" "${entry}" @ONLY)
  list(APPEND entries "${entry}")
endforeach()
set(readable FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(INSTALL ${entries} DESTINATION "${APPLICATIONS_DIR}" ${readable})

# One page for the game; each program's name is a link to it.
configure_file("${WHEELWORD_SOURCE_DIR}/wheelword.6.in" "${stage}/man6/wheelword.6" @ONLY)
execute_process(COMMAND "${WHEELWORD_GZIP}" -9n "${stage}/man6/wheelword.6" COMMAND_ERROR_IS_FATAL ANY)
set(pages "${stage}/man6/wheelword.6.gz")
foreach(EDITION IN LISTS WHEELWORD_EDITIONS)
  if(EDITION EQUAL 0)
    continue()
  endif()
  file(CREATE_LINK wheelword.6.gz "${stage}/man6/wheelword${EDITION}.6.gz" SYMBOLIC)
  list(APPEND pages "${stage}/man6/wheelword${EDITION}.6.gz")
endforeach()
file(INSTALL ${pages} DESTINATION "${MAN6_DIR}" ${readable})
file(REMOVE_RECURSE "${stage}")
