# Notepad's layout of what is in view: bench/notepad_layout.cpp.
add_executable(notepad_layout_bench notepad_layout.cpp)
target_link_libraries(notepad_layout_bench PRIVATE notepad_view benchmark::benchmark)
