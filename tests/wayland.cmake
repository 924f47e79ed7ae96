# The real program on Qt's Wayland platform under a headless weston, played through AT-SPI.
find_package(PkgConfig REQUIRED)
pkg_check_modules(WAYLAND_ATSPI REQUIRED IMPORTED_TARGET atspi-2 gobject-2.0 glib-2.0)
find_package(Qt6 REQUIRED COMPONENTS DBus)
krevel_test(test_wayland test_wayland.cpp wayland_session.h wayland_watch.h wayland_watch.cpp atspi_session.h
    LIBS PkgConfig::WAYLAND_ATSPI Qt6::DBus testsupport)
# The test starts the program, so building the test builds the program too.
add_dependencies(test_wayland Krevel)
