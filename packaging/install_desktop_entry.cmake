# Install-time step: writes the desktop entry with the absolute paths of this installation.
#
# It runs inside cmake_install.cmake, where CMAKE_INSTALL_PREFIX is the prefix of this install
# (`cmake --install --prefix` included) and DESTDIR, when set, only stages the files. Expects:
#   krevel_desktop_template  the .desktop.in file
#   krevel_desktop_file      the entry's file name (the application id + ".desktop")
#   krevel_bindir            the program's folder
#   krevel_picturesdir       the pictures' folder
#   krevel_applicationsdir   the menu entries' folder
#                            each relative to the prefix or absolute

function(krevel_absolute out dir)
    if(IS_ABSOLUTE "${dir}")
        set(${out} "${dir}" PARENT_SCOPE)
    else()
        set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
    endif()
endfunction()

# A string value of a desktop entry: only the backslash needs escaping.
function(krevel_desktop_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# One argument of an Exec line: quoted when it holds a reserved character, then escaped as a string.
function(krevel_exec_argument out value)
    if(value MATCHES "[^A-Za-z0-9_./+:@,=-]")
        foreach(reserved "\\" "\"" "`" "$")
            string(REPLACE "${reserved}" "\\${reserved}" value "${value}")
        endforeach()
        set(value "\"${value}\"")
    endif()
    string(REPLACE "%" "%%" value "${value}")
    krevel_desktop_string(value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

krevel_absolute(bindir "${krevel_bindir}")
krevel_absolute(picturesdir "${krevel_picturesdir}")
krevel_absolute(applicationsdir "${krevel_applicationsdir}")
cmake_path(NORMAL_PATH bindir)
cmake_path(NORMAL_PATH picturesdir)
cmake_path(NORMAL_PATH applicationsdir)

# The entry starts the game in the installed pictures' folder, so that nothing of the folder a
# launcher happens to be in can stand in for a picture.
krevel_exec_argument(KREVEL_DESKTOP_EXEC "${bindir}/Krevel")
krevel_desktop_string(KREVEL_DESKTOP_TRYEXEC "${bindir}/Krevel")
krevel_desktop_string(KREVEL_DESKTOP_PATH "${picturesdir}")

set(entry "$ENV{DESTDIR}${applicationsdir}/${krevel_desktop_file}")
message(STATUS "Installing: ${entry}")
configure_file("${krevel_desktop_template}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
