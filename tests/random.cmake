# The random sources: the production one read from the clock, and the generator under all of them.
krevel_test(test_random test_random.cpp LIBS testsupport)
