#pragma once
// The file descriptor on which a window's events arrive, for waiting on it
// beside other sockets. Apart from SdlWindow.cpp: the X11 headers it needs
// define macros (None, Status, Bool) that clash with ordinary names.

struct SDL_Window;

namespace engine {

// -1 when the video system has none to offer (not X11).
int eventConnectionFd(SDL_Window* window);

}  // namespace engine
