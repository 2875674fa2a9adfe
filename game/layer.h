// The game's layers, from the bottom up (docs/layers.md). Each library is compiled with
// ZORVADEK_GAME_LAYER set to its own layer (cmake/GameLayer.cmake), and each header names its layer
// with ZORVADEK_LAYER: a header of a higher layer than the library that includes it is a compile
// error. Code compiled without a layer (tests, tools, benchmarks) may include any header.
#pragma once

#define ZORVADEK_LAYER_PLATFORM 1
#define ZORVADEK_LAYER_TOOLKIT 2
#define ZORVADEK_LAYER_ENGINE 3
#define ZORVADEK_LAYER_ODDS 4
#define ZORVADEK_LAYER_CARDS 5
#define ZORVADEK_LAYER_SCREENS 6
#define ZORVADEK_LAYER_SHELL 7

#ifdef ZORVADEK_GAME_LAYER
#define ZORVADEK_LAYER(name)                                            \
  static_assert(ZORVADEK_GAME_LAYER >= ZORVADEK_LAYER_##name,           \
                "a wrong-way include: this library is below the " #name \
                " layer, whose header it includes (docs/layers.md)")
#else
#define ZORVADEK_LAYER(name) static_assert(true)
#endif
