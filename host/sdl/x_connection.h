// The X server connection under an SDL window, for waiting on it directly. Apart from the rest of
// the backend because the X headers define names such as None.
#pragma once

#include <SDL.h>

namespace host::sdl {

// The connection's file descriptor, or -1 when the window is not on an X server.
int XConnectionOf(SDL_Window* window);

}  // namespace host::sdl
