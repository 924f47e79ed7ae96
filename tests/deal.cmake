krevel_test(test_deal test_deal.cpp LIBS testsupport)
