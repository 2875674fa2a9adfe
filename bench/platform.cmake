# The platform layer's drawing: PutImage of a card-sized image.
add_executable(platform_put_image_bench ${CMAKE_CURRENT_LIST_DIR}/platform_put_image.cpp)
target_link_libraries(platform_put_image_bench PRIVATE game_platform benchmark::benchmark_main)
