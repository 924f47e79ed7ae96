# What reaches the screen: the backing store against a fresh rendering, and the kept pictures
# of buttons and boxes against what the style draws.
krevel_test(test_painting test_painting.cpp LIBS game testsupport)
