# What reaches the screen: the backing store against a fresh rendering, and the kept pictures
# of buttons and boxes against what the style draws.
krevel_test(test_painting test_painting.cpp LIBS game testsupport)

# The same on a real X server, on the event loop the program runs on: what reaches an X window.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
    add_test(NAME test_painting_x11
        COMMAND ${XVFB_RUN} --auto-servernum --server-args=-screen\ 0\ 1024x768x24\ -nolisten\ tcp
                $<TARGET_FILE:test_painting>)
    set_tests_properties(test_painting_x11 PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_NO_GLIB=1;QT_QPA_FONTDIR=/usr/share/fonts/truetype"
        TIMEOUT 600)
endif()
