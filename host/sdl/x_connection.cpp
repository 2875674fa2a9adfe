#include "host/sdl/x_connection.h"

// SDL's header shows the X display only with this defined.
#define SDL_VIDEO_DRIVER_X11 1
#include <SDL_syswm.h>

namespace host::sdl {

int XConnectionOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
  return ConnectionNumber(info.info.x11.display);
}

}  // namespace host::sdl
