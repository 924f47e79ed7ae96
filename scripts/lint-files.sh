# Lists the project's own C++ sources, one per line, relative to the top of the repo.
find game tests bench tools pictures Krevel.cpp -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | LC_ALL=C sort
