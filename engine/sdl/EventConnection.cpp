/*
 * Asks SDL for the window's native handles and, when they belong to X11, returns the descriptor of
 * the display connection.
 */
#include "engine/sdl/EventConnection.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine {

int eventConnectionFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
        return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
    return -1;
}

}  // namespace engine
