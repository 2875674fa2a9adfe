# embed_text_files(<target> <header> <file>...)
# Generates <header> (in the target's binary dir, included as "<header>") that holds each file as
#   inline constexpr std::string_view k<Stem> = R"..."
# where <Stem> is the file name without extension in UpperCamelCase from snake_case
# (court_jack_red.txt -> kCourtJackRed), and an array k<HeaderStem> of {stem, text} pairs ended by
# an empty pair (table_picture_sources.h -> kTablePictureSources). Rebuilt whenever a file changes.
function(embed_text_files target header)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${header})
  set(files)
  foreach(f ${ARGN})
    get_filename_component(abs ${f} ABSOLUTE)
    list(APPEND files ${abs})
  endforeach()
  string(REPLACE ";" "|" joined "${files}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DFILES=${joined} -P ${CMAKE_SOURCE_DIR}/cmake/EmbedTextRun.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/EmbedTextRun.cmake
    COMMENT "Embedding ${header}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
