# The installed layout, menu entry and AppStream data, and the installed program started from its entry.
find_package(X11 REQUIRED)
krevel_test(test_install test_install.cpp install_x11.h install_x11.cpp LIBS Qt6::Gui X11::X11 testsupport)
# The test installs this very build folder into a temporary prefix with `cmake --install`.
target_compile_definitions(test_install PRIVATE
    KREVEL_BUILD_DIR="${CMAKE_BINARY_DIR}"
    KREVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KREVEL_CMAKE_COMMAND="${CMAKE_COMMAND}")
# What it installs must be built first.
add_dependencies(test_install Krevel)
