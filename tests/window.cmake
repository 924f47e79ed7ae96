# Tests of the game window and a new game, and of finding the seat pictures.
krevel_test(test_window test_window.cpp LIBS game testsupport)
krevel_test(test_picture_lookup test_picture_lookup.cpp LIBS game testsupport)
krevel_test(test_game_log test_game_log.cpp LIBS game)
