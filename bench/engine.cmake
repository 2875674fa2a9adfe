# The hand evaluator: single hands, the joker searches, and every hand of the deck.
add_executable(engine_evaluation_bench ${CMAKE_CURRENT_LIST_DIR}/engine_evaluation.cpp)
target_link_libraries(engine_evaluation_bench PRIVATE engine_reference benchmark::benchmark_main)
