# The house style and clang-tidy's checks, as tests, so that ./test.sh fails on either.
add_test(NAME format COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-format.sh)
if(NOT KREVEL_SANITIZE)
    # Once is enough; the sanitizer build would only repeat it.
    add_test(NAME clang_tidy COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-tidy.sh ${CMAKE_BINARY_DIR})
    # The longest test by far, and already parallel across files: started first, beside the others.
    set_tests_properties(clang_tidy PROPERTIES TIMEOUT 1800 COST 10000)
endif()
