krevel_test(test_smoke test_smoke.cpp LIBS testsupport)
