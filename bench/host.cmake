# The host's frame path and screenshot writer.
add_executable(host_present ${CMAKE_CURRENT_LIST_DIR}/host_present.cpp)
target_link_libraries(host_present PRIVATE host benchmark::benchmark)
