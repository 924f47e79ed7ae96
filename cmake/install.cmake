# Install rules: the program, its pictures, manual page, menu entry, icons and AppStream data.
# debian/ builds the Debian package from them. Their folders (KREVEL_INSTALL_*) are set before the
# game's library, which finds its pictures by them.

set(KREVEL_APP_ID "org.krevel.Krevel")
set(KREVEL_RELEASE_DATE "2026-12-22")

# The program links only the system's Qt, so the installed copy needs no RUNPATH (qt_standard_project_setup
# would give it $ORIGIN, which a distribution's package should not carry).
set_target_properties(Krevel PROPERTIES INSTALL_RPATH "")
install(TARGETS Krevel RUNTIME DESTINATION ${KREVEL_INSTALL_GAMESDIR})

list(TRANSFORM KREVEL_SEAT_PICTURES PREPEND ${PROJECT_SOURCE_DIR}/pictures/ OUTPUT_VARIABLE seat_picture_files)
install(FILES ${seat_picture_files} DESTINATION ${KREVEL_INSTALL_GAMEDATADIR})

# The package's name as a command too, and its manual page: `krevel`, `man krevel`. Relative links,
# made in the build tree and installed as links, so that they hold under any prefix.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/packaging)
file(CREATE_LINK Krevel ${CMAKE_CURRENT_BINARY_DIR}/packaging/krevel SYMBOLIC)
file(CREATE_LINK Krevel.6 ${CMAKE_CURRENT_BINARY_DIR}/packaging/krevel.6 SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/krevel DESTINATION ${KREVEL_INSTALL_GAMESDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/krevel.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The icon keeps the name the program asks its theme for, QIcon::fromTheme("krevel"), and that the
# desktop entry and the metainfo name.
foreach(size IN LISTS KREVEL_ICON_SIZES)
    install(FILES ${PROJECT_SOURCE_DIR}/pictures/icons/hicolor/${size}x${size}/apps/krevel.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/pictures/icons/krevel.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The entry's Exec and Path are absolute, and so is the pictures' folder that the manual page names;
# the prefix is only known for sure at install time (`cmake --install --prefix` overrides the
# configured one), so both are written then.
install(CODE "
    set(krevel_desktop_template [[${PROJECT_SOURCE_DIR}/packaging/org.krevel.Krevel.desktop.in]])
    set(krevel_desktop_file [[${KREVEL_APP_ID}.desktop]])
    set(krevel_manual_template [[${PROJECT_SOURCE_DIR}/packaging/Krevel.6.in]])
    set(krevel_manual_file Krevel.6)
    set(krevel_bindir [[${KREVEL_INSTALL_GAMESDIR}]])
    set(krevel_picturesdir [[${KREVEL_INSTALL_GAMEDATADIR}]])
    set(krevel_applicationsdir [[${CMAKE_INSTALL_DATADIR}/applications]])
    set(krevel_manualdir [[${CMAKE_INSTALL_MANDIR}/man6]])
")
install(SCRIPT ${PROJECT_SOURCE_DIR}/packaging/install_named_paths.cmake)

configure_file(${PROJECT_SOURCE_DIR}/packaging/org.krevel.Krevel.metainfo.xml.in
    ${CMAKE_CURRENT_BINARY_DIR}/packaging/${KREVEL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${KREVEL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
