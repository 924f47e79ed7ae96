# Install-time step: writes the files that name the absolute paths of this installation, the
# desktop entry and the manual page.
#
# It runs inside cmake_install.cmake, where CMAKE_INSTALL_PREFIX is the prefix of this install
# (`cmake --install --prefix` included) and DESTDIR, when set, only stages the files. Expects:
#   krevel_desktop_template  the .desktop.in file
#   krevel_desktop_file      the entry's file name (the application id + ".desktop")
#   krevel_manual_template   the manual page's .in file
#   krevel_manual_file       the manual page's file name
#   krevel_bindir            the program's folder
#   krevel_picturesdir       the pictures' folder
#   krevel_applicationsdir   the menu entries' folder
#   krevel_manualdir         the manual pages' folder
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

# A path in a macro argument of the manual page, to be read and copied as it is: roff's special
# characters, and those a formatter would print as typographic ones (a hyphen, curly quotes, a
# modifier tilde), spelled as their plain glyphs; spaces that neither stretch nor break; no
# hyphenation. Characters beyond ASCII stay UTF-8, which the page declares.
function(krevel_roff_path out value)
    string(REPLACE "\\" "\\(rs" value "${value}")
    foreach(pair "-=\\-" "\"=\\(dq" "'=\\(aq" "`=\\(ga" "~=\\(ti" "^=\\(ha" " =\\ ")
        string(FIND "${pair}" "=" equals)
        string(SUBSTRING "${pair}" 0 ${equals} plain)
        math(EXPR after "${equals} + 1")
        string(SUBSTRING "${pair}" ${after} -1 spelled)
        string(REPLACE "${plain}" "${spelled}" value "${value}")
    endforeach()
    set(${out} "\\%${value}" PARENT_SCOPE)
endfunction()

# file: the file's name, template its .in file, dir its folder: written with the @VARIABLES@ filled in.
function(krevel_install_filled file template dir)
    set(path "$ENV{DESTDIR}${dir}/${file}")
    message(STATUS "Installing: ${path}")
    configure_file("${template}" "${path}" @ONLY)
    set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${path}" PARENT_SCOPE)
endfunction()

krevel_absolute(bindir "${krevel_bindir}")
krevel_absolute(picturesdir "${krevel_picturesdir}")
krevel_absolute(applicationsdir "${krevel_applicationsdir}")
krevel_absolute(manualdir "${krevel_manualdir}")
cmake_path(NORMAL_PATH bindir)
cmake_path(NORMAL_PATH picturesdir)
cmake_path(NORMAL_PATH applicationsdir)
cmake_path(NORMAL_PATH manualdir)

# The entry starts the game in the installed pictures' folder, so that nothing of the folder a
# launcher happens to be in can stand in for a picture.
krevel_exec_argument(KREVEL_DESKTOP_EXEC "${bindir}/Krevel")
krevel_desktop_string(KREVEL_DESKTOP_TRYEXEC "${bindir}/Krevel")
krevel_desktop_string(KREVEL_DESKTOP_PATH "${picturesdir}")
krevel_install_filled("${krevel_desktop_file}" "${krevel_desktop_template}" "${applicationsdir}")

# The page tells where the installed pictures are, and where the menu entry starts the game.
krevel_roff_path(KREVEL_MAN_PICTURESDIR "${picturesdir}")
# and how to start it from a terminal: by its bare name where its folder is on a Debian user's
# default PATH (/etc/profile's), by its whole path elsewhere, as under ~/.local.
set(user_path /usr/local/bin /usr/bin /bin /usr/local/games /usr/games)
list(FIND user_path "${bindir}" on_path)
if(on_path GREATER_EQUAL 0)
    set(KREVEL_MAN_COMMAND krevel)
else()
    krevel_roff_path(KREVEL_MAN_COMMAND "${bindir}/krevel")
endif()
krevel_install_filled("${krevel_manual_file}" "${krevel_manual_template}" "${manualdir}")
