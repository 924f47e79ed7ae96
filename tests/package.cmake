# The Debian package, built from a copy of the source with dpkg-buildpackage and checked by lintian.
if(NOT KREVEL_SANITIZE)
    # The package's build is not sanitized, so the sanitizer build would only repeat it.
    krevel_test(test_package test_package.cpp LIBS testsupport)
    target_compile_definitions(test_package PRIVATE KREVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    # A whole build of the game beside the other tests.
    set_tests_properties(test_package PROPERTIES TIMEOUT 1200 COST 1000)
endif()
