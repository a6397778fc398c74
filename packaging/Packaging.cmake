# Installing and packaging the game: `cmake --install` puts the skyward executable, its content folder
# and a desktop entry with its icon under the prefix; `cpack -G DEB` (in a build folder) makes a Debian
# package of the same files under /usr.
include(GNUInstallDirs)

if(TARGET skyward)
  install(DIRECTORY ${SKYWARD_CONTENT_DIR}/ DESTINATION ${SKYWARD_INSTALL_CONTENT_DIR}
          PATTERN "README.md" EXCLUDE)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/skyward.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${SKYWARD_CONTENT_DIR}/art/hangar_plane_1.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME skyward.png)

  if(SKYWARD_TESTS)
    # Installs into a scratch prefix and runs the installed game, which must read the installed content.
    add_test(NAME InstalledGameReadsInstalledContent
             COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                     -DWORK_DIR=${CMAKE_BINARY_DIR}/packaging-check -P ${CMAKE_CURRENT_LIST_DIR}/CheckInstall.cmake)
    set_tests_properties(InstalledGameReadsInstalledContent PROPERTIES TIMEOUT 120 LABELS packaging)
  endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skyward)
set(CPACK_PACKAGE_VENDOR "Skyward Salvage")
set(CPACK_PACKAGE_CONTACT "Skyward Salvage developers <skyward@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Skyward Salvage: a vertically scrolling air-combat shooter")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
