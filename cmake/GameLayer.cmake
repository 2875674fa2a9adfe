# game_layer(<target> <LAYER>): compiles the target's own sources as the game's layer LAYER
# (PLATFORM, TOOLKIT, ENGINE, CARDS, SCREENS or SHELL, game/layer.h). A header of a higher layer
# then fails to compile in it. Every layer above the platform is program code, which must not
# include host/ (host/host.h says so).
function(game_layer target layer)
  target_compile_definitions(${target} PRIVATE ZORVADEK_GAME_LAYER=ZORVADEK_LAYER_${layer})
  if(NOT layer STREQUAL "PLATFORM")
    target_compile_definitions(${target} PRIVATE ZORVADEK_PROGRAM_CODE)
  endif()
endfunction()
