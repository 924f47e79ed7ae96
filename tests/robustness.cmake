# Reliability: random play on the real window, spoiled pictures where each is loaded, damaged BMPs.
krevel_test(test_monkey test_monkey.cpp LIBS game testsupport)
krevel_test(test_picture_faults test_picture_faults.cpp LIBS game testsupport)
krevel_test(test_bmp_mutations test_bmp_mutations.cpp LIBS game testsupport)
