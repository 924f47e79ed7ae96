# Install rules (the program, its pictures, menu entry, icons and AppStream data) and the .deb package.
include(GNUInstallDirs)

set(KREVEL_APP_ID "org.krevel.Krevel")
set(KREVEL_RELEASE_DATE "2026-12-22")
set(KREVEL_PACKAGE_MAINTAINER "The Krevel team <krevel@example.org>"
    CACHE STRING "Maintainer field of the .deb package")

# The program links only the system's Qt, so the installed copy needs no RUNPATH (qt_standard_project_setup
# would give it $ORIGIN, which a distribution's package should not carry).
set_target_properties(Krevel PROPERTIES INSTALL_RPATH "")
install(TARGETS Krevel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The program reads its pictures from the working directory; the desktop entry starts it here.
install(FILES
    ${PROJECT_SOURCE_DIR}/pictures/Peace.bmp
    ${PROJECT_SOURCE_DIR}/pictures/Krevel.bmp
    ${PROJECT_SOURCE_DIR}/pictures/Sherif.bmp
    ${PROJECT_SOURCE_DIR}/pictures/Smert.bmp
    DESTINATION ${CMAKE_INSTALL_DATADIR}/krevel)

# The icon keeps the name the program asks its theme for, QIcon::fromTheme("krevel"), and that the
# desktop entry and the metainfo name.
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/pictures/icons/hicolor/${size}x${size}/apps/krevel.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/pictures/icons/krevel.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The entry's Exec and Path are absolute, and the prefix is only known for sure at install time
# (`cmake --install --prefix` overrides the configured one), so it is written then.
install(CODE "
    set(krevel_desktop_template [[${PROJECT_SOURCE_DIR}/packaging/org.krevel.Krevel.desktop.in]])
    set(krevel_desktop_file [[${KREVEL_APP_ID}.desktop]])
    set(krevel_bindir [[${CMAKE_INSTALL_BINDIR}]])
    set(krevel_datadir [[${CMAKE_INSTALL_DATADIR}]])
    set(krevel_applicationsdir [[${CMAKE_INSTALL_DATADIR}/applications]])
")
install(SCRIPT ${PROJECT_SOURCE_DIR}/packaging/install_desktop_entry.cmake)

configure_file(${PROJECT_SOURCE_DIR}/packaging/org.krevel.Krevel.metainfo.xml.in
    ${CMAKE_CURRENT_BINARY_DIR}/packaging/${KREVEL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${KREVEL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/krevel RENAME copyright)
endif()

# cpack -G DEB (or cmake --build <dir> --target package) in the build folder.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "krevel")
set(CPACK_PACKAGE_VENDOR "The Krevel team")
set(CPACK_PACKAGE_CONTACT "${KREVEL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player game of hidden roles at a table of nine")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Krevel deals one commissar, two krevel (hidden killers) and six honest citizens\n"
    "to a table of nine. You play seat 0 against eight computer players: vote by day,\n"
    "check or kill by night, and find the krevel before they outnumber the living.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KREVEL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The Qt libraries come from dpkg-shlibdeps; the platform plugins and fonts are loaded at run time,
# so no library dependency names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core | fonts-liberation")
include(CPack)

# The screenshot tool, built only on request (scripts/screenshots.sh); unless the top level adds it.
if(NOT TARGET screenshot)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tools/screenshot ${CMAKE_BINARY_DIR}/tools/screenshot)
endif()
