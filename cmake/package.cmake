# The documentation beside the programs, and the Debian package that
# `cmake --build build --target package` makes of the whole installation:
# the programs and the launcher in /usr/bin, the manual pages, the texts in
# /usr/share/vellgame, the guides and the sample drop files in
# /usr/share/doc/vellgame.
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
configure_file(cmake/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian keeps manual pages and the changelog compressed: the package's
# install step (and only it, VELL_PACKAGE below) compresses them.
install(CODE "
  if(VELL_PACKAGE)
    foreach(file ${CMAKE_INSTALL_MANDIR}/man6/vellgame.6 ${CMAKE_INSTALL_MANDIR}/man6/vellgame-door.6
                 ${CMAKE_INSTALL_MANDIR}/man8/vellsetup.8 ${CMAKE_INSTALL_DOCDIR}/changelog)
      execute_process(COMMAND gzip -n -9 -f \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellgame)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the vellgame developers")
set(CPACK_PACKAGE_CONTACT "the vellgame developers <developers@vellgame.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multi-player backgammon door for Linux BBS systems")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "vellgame is a backgammon door for bulletin board systems: callers start\n"
  "a game, another caller joins it, and each takes one turn per visit. All\n"
  "state lives in small text files in one data directory that every node\n"
  "shares. The door reads the usual drop files (DOOR.SYS, DOOR32.SYS,\n"
  "DORINFO1.DEF, CHAIN.TXT and others) and talks to the caller on standard\n"
  "input/output or on a socket, with or without telnet.\n"
  "\n"
  "The package holds the door, its setup program vellsetup, the launcher\n"
  "vellgame-door, the manual pages, the instruction and rule texts, a guide\n"
  "for each BBS package and sample drop files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_CUSTOM_INSTALL_VARIABLES VELL_PACKAGE=ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# "misc", not "games": Debian's games section expects the programs in
# /usr/games, and ours go where the BBS guides look for them, /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library packages (libc6, libstdc++6, libgcc-s1) from the programs
# themselves, with dpkg-shlibdeps (Debian's dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
