# Counting votes, eliminations, the end of a game and the computer players: table-only tests.
krevel_test(test_tally test_tally.cpp LIBS testsupport)
krevel_test(test_elimination test_elimination.cpp LIBS testsupport)
krevel_test(test_computer_players test_computer_players.cpp LIBS testsupport)
