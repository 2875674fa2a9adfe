# The odds: one hand's 32 holds, a whole call of zorvadek-odds, and the game's return.
add_executable(odds_bench ${CMAKE_CURRENT_LIST_DIR}/odds.cpp)
target_link_libraries(odds_bench PRIVATE game_odds benchmark::benchmark_main)
target_compile_definitions(odds_bench PRIVATE ODDS_PROGRAM="$<TARGET_FILE:zorvadek-odds>")
add_dependencies(odds_bench zorvadek-odds)
