# The phase machine and the player's seat choices: scripted games, seat clicks, random games, the window.
krevel_test(test_scripted_games test_scripted_games.cpp LIBS testsupport)
krevel_test(test_choices test_choices.cpp LIBS testsupport)
krevel_test(test_random_games test_random_games.cpp LIBS testsupport)
krevel_test(test_window_game test_window_game.cpp LIBS game testsupport)
if(KREVEL_SANITIZE)
    # The sanitizers make each game several times slower; fewer games keep the run short.
    target_compile_definitions(test_random_games PRIVATE KREVEL_SANITIZED_BUILD)
endif()
