# The real Krevel executable under a private X server: its window, and a clean exit when it is closed.
find_package(X11 REQUIRED)
krevel_test(test_executable test_executable.cpp xvfb_server.h LIBS testsupport X11::X11)
# The test starts the program, so building the test builds the program too.
add_dependencies(test_executable Krevel)
