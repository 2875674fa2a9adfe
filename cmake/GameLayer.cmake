# program_code(<target>...): the targets' own sources are program code, which reaches the machine
# only through its stand-in: host/host.h is an error in them.
function(program_code)
  foreach(target ${ARGN})
    target_compile_definitions(${target} PRIVATE ZORVADEK_PROGRAM_CODE)
  endforeach()
endfunction()

# game_layer(<target> <LAYER>): compiles the target's own sources as the game's layer LAYER
# (PLATFORM, TOOLKIT, ENGINE, ODDS, CARDS, SCREENS or SHELL, game/layer.h). A header of a higher
# layer then fails to compile in it. Every layer above the platform is program code, and each of
# its sources starts with game/platform/forbidden.h: a call of the C library's files, clock or heap
# is an error in it.
function(game_layer target layer)
  target_compile_definitions(${target} PRIVATE ZORVADEK_GAME_LAYER=ZORVADEK_LAYER_${layer})
  if(NOT layer STREQUAL "PLATFORM")
    program_code(${target})
    target_compile_options(${target} PRIVATE
      "SHELL:-include ${PROJECT_SOURCE_DIR}/game/platform/forbidden.h")
  endif()
endfunction()
