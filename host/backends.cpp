// The table of backends this build has (host/CMakeLists.txt says which), asked in this order: the
// headless machine first, as only a headless machine wants it, then the window of the platform.
#include <span>

#include "host/backend.h"

namespace host {
namespace {

constexpr const Backend* kTable[] = {
#ifdef ZORVADEK_HOST_HEADLESS
    &headless::kBackend,
#endif
#ifdef ZORVADEK_HOST_SDL
    &sdl::kBackend,
#endif
#ifdef ZORVADEK_HOST_WEB
    &web::kBackend,
#endif
};

}  // namespace

std::span<const Backend* const> Backends() {
  return kTable;
}

}  // namespace host
