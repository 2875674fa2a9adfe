# LZEXPAND read speed: bench/lz_read.cpp.
add_executable(lz_read_bench lz_read.cpp)
target_link_libraries(lz_read_bench PRIVATE win16 benchmark::benchmark)
