# Installing Ringwacht as a Debian program, and the Debian package made of it with CPack
# (scripts/package-deb.sh): the program in bin/, its desktop entry, its icon in the hicolor
# theme, its AppStream metadata, and the copyright and changelog Debian asks for. Installed so,
# the program keeps its files in the user's data folder (ProgramFolder).
include(GNUInstallDirs)

set(RINGWACHT_APP_ID nl.ringwacht.Ringwacht)
set(RINGWACHT_MAINTAINER "Ringwacht developers <dev@ringwacht.nl>" CACHE STRING
    "The package's maintainer, as Debian writes one: a name and an address")

install(TARGETS ringwacht RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/${RINGWACHT_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/ringwacht.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${RINGWACHT_APP_ID}.svg)
configure_file(${PROJECT_SOURCE_DIR}/data/${RINGWACHT_APP_ID}.metainfo.xml
               ${PROJECT_BINARY_DIR}/package/${RINGWACHT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/${RINGWACHT_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian's documentation: the copyright file, and the changelog and the manual page compressed
# as Debian wants them (gzip at its best, without a time stamp).
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog
               ${PROJECT_BINARY_DIR}/package/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/package/changelog.gz
    COMMAND sh -c "gzip -9nc changelog > changelog.gz"
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/package
    DEPENDS ${PROJECT_BINARY_DIR}/package/changelog VERBATIM)
configure_file(${PROJECT_SOURCE_DIR}/data/ringwacht.1 ${PROJECT_BINARY_DIR}/package/ringwacht.1
               @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/package/ringwacht.1.gz
    COMMAND sh -c "gzip -9nc ringwacht.1 > ringwacht.1.gz"
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/package
    DEPENDS ${PROJECT_BINARY_DIR}/package/ringwacht.1 VERBATIM)
add_custom_target(package_documents ALL DEPENDS ${PROJECT_BINARY_DIR}/package/changelog.gz
                                                ${PROJECT_BINARY_DIR}/package/ringwacht.1.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright
              ${PROJECT_BINARY_DIR}/package/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ringwacht)
install(FILES ${PROJECT_BINARY_DIR}/package/ringwacht.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ringwacht)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ringwacht")
set(CPACK_PACKAGE_CONTACT "${RINGWACHT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "safety circles around the geocaches on a web map")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Ringwacht lies over a web map in the browser, finds the cache icons it was\n"
    "taught on the screen beneath its window and draws the 161 m safety circle\n"
    "around each, so that the free ground for a new cache shows. It reads the\n"
    "map's scale bar, follows the map live and exports the marked area.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The scale bar is read with Tesseract's English data, a package of its own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tesseract-ocr-eng, qt6-qpa-plugins")
# Qt's own texts (the file dialog, the buttons of a message box) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/dist)
include(CPack)
