# The window on a desktop: what a screen reader learns, play by keyboard alone, and high-DPI screens.
krevel_test(test_accessibility test_accessibility.cpp LIBS game testsupport)
krevel_test(test_keyboard test_keyboard.cpp LIBS game testsupport)
krevel_test(test_hidpi test_hidpi.cpp LIBS game testsupport)

# Qt reads the scale factor when the application starts, so the second scale is a second run.
add_test(NAME test_hidpi_scale2 COMMAND test_hidpi)
set_tests_properties(test_hidpi_scale2 PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype;QT_SCALE_FACTOR=2"
    TIMEOUT 600)
