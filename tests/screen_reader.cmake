# A screen reader's view of the real program over AT-SPI, on a private X server and private buses.
find_package(PkgConfig REQUIRED)
find_package(X11 REQUIRED)
pkg_check_modules(ATSPI REQUIRED IMPORTED_TARGET atspi-2 gobject-2.0 glib-2.0)
find_package(Qt6 REQUIRED COMPONENTS DBus)
# The program's window dealt from a seed, so that the test plays each role's path on every run.
add_executable(reader_host reader_host.cpp)
target_link_libraries(reader_host PRIVATE game krevel_options)
# The imported target's headers come in as system headers, so GLib's warnings stay out of ours.
krevel_test(test_screen_reader test_screen_reader.cpp atspi_session.h xvfb_server.h
    LIBS testsupport PkgConfig::ATSPI Qt6::DBus X11::X11)
target_compile_definitions(test_screen_reader PRIVATE READER_HOST="$<TARGET_FILE:reader_host>")
# The test starts both programs, so building the test builds them too.
add_dependencies(test_screen_reader Krevel reader_host)
