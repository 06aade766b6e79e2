/*
 * Opens the window, passes its events to the input and draws the scene into it. open creates the
 * SDL objects one after another; if one fails it releases the earlier ones and returns null, so an
 * existing SdlWindow has both a window and a renderer. pumpEvents handles what is queued and tells
 * whether to redraw, and draw renders and presents. waitEvent only sleeps: it leaves events in the
 * queue for the next pumpEvents.
 */
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/sdl/EventConnection.h"
#include "engine/ui/TextField.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, Size points, Size pixels, ui::PathResolver resolve,
                                           ui::FontCache& fonts, InputHandlers handlers) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logLine(fmt::format("window: no video system ({}), running headless", SDL_GetError()));
        return nullptr;
    }
    // The largest scale, at most 1, at which the window with its frame fits
    // the display's usable area; the viewport fits the picture to whatever
    // size the window then gets (or is resized to).
    SDL_Rect usable{0, 0, 0, 0};
    // With an unknown display size the zeros make windowScale return 1, so the window gets the
    // full size asked for.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    // For 1000x2000 pixels, a usable area of 1920x1040 and a frame 40 high, the scale is 1000 /
    // 2000 = 0.5 and the window 500x1000. Rounding down keeps it inside the area, and the lower
    // bound of 1 keeps the size valid for tiny scales.
    auto sizeAt = [&](int frameW, int frameH) {
        float k = render::Viewport::windowScale(pixels, static_cast<float>(usable.w - frameW),
                                                static_cast<float>(usable.h - frameH));
        return std::pair<int, int>{std::max(1, static_cast<int>(std::floor(pixels.width * k))),
                                   std::max(1, static_cast<int>(std::floor(pixels.height * k)))};
    };
    auto [w, h] = sizeAt(0, 0);
    // SDL reads this hint when a texture is created, so it has to be set before any exist.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        logLine(fmt::format("window: cannot create a {}x{} window ({}), running headless", w, h, SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The title bar and borders are known only once the window exists.
    int top = 0, left = 0, bottom = 0, right = 0;
    // Where the system reports no borders or only zeros, the first size stays.
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && (top || left || bottom || right)) {
        auto [fw, fh] = sizeAt(left + right, top + bottom);
        if (fw != w || fh != h) {
            w = fw;
            h = fh;
            SDL_SetWindowSize(window, w, h);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    // The first attempt takes whichever driver SDL offers; the software renderer is the fallback
    // when that fails.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        logLine(fmt::format("window: no renderer ({}), running headless", SDL_GetError()));
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        logLine(fmt::format("window: {}x{} for {}x{} points (usable {}x{}), renderer {}", w, h, pixels.width,
                            pixels.height, usable.w, usable.h, info.name ? info.name : "?"));
    // Text input only while a field has the keyboard (checked every frame).
    SDL_StopTextInput();
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<SdlWindow>(
        new SdlWindow(window, renderer, points, std::move(resolve), fonts, std::move(handlers)));
}

// Members are initialised in the order the class declares them: canvas_ stands before renderer_,
// which needs the canvas to exist already.
SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer, Size points, ui::PathResolver resolve,
                     ui::FontCache& fonts, InputHandlers handlers)
    : window_(window),
      sdlRenderer_(renderer),
      eventFd_(eventConnectionFd(window)),
      points_(points),
      canvas_(std::make_unique<render::SdlCanvas>(renderer)),
      renderer_(std::make_unique<render::SceneRenderer>(*canvas_, std::move(resolve), fonts)),
      input_(std::move(handlers)) {}

SdlWindow::~SdlWindow() {
    // Textures before the renderer that owns them.
    renderer_.reset();
    canvas_.reset();
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Uses the window's own coordinates, not the drawable's pixels: on a high-density display the two
// differ, and SDL reports the mouse in the former.
render::Viewport SdlWindow::inputViewport() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return render::Viewport::fit(points_, static_cast<float>(w), static_cast<float>(h));
}

bool SdlWindow::pumpEvents(ui::TouchDispatcher& touches) {
    // SDL is told only when the need for text changes. textInput_ starts false, matching the
    // SDL_StopTextInput in open.
    bool wantsText = ui::ime::attached() != nullptr;
    if (wantsText != textInput_) {
        textInput_ = wantsText;
        if (wantsText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    bool redraw = false;
    // Viewport and size are read once per call, so a resize among these events affects the mapping
    // from the next call on.
    render::Viewport vp = inputViewport();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_Event e;
    // The |= has no short circuit, so events after the first redraw request are still handled.
    while (SDL_PollEvent(&e))
        redraw |= input_.handle(e, vp, Size(static_cast<float>(w), static_cast<float>(h)), touches);
    return redraw;
}

void SdlWindow::waitEvent(int ms, HttpClient& http) {
    // Peeking with a null buffer counts the queued events without removing them.
    auto queued = [] {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    };
    // Events already read from the connection no longer show on its socket.
    if (queued()) return;
    if (eventFd_ >= 0) {
        // The display connection is watched along with the transfers, so either can end the sleep
        // early.
        http.wait(std::chrono::milliseconds(std::max(0, ms)), std::span<const int>(&eventFd_, 1));
        return;
    }
    // No connection to watch: look for events between short waits on the sockets.
    constexpr int kSlice = 4;
    // For 10 ms the waits are 4, 4 and 2. An event is therefore noticed at the end of the current
    // slice, about 4 ms late at worst.
    for (int left = std::max(0, ms); left > 0; left -= kSlice)
        if (http.wait(std::chrono::milliseconds(std::min(left, kSlice))) || queued()) return;
}

void SdlWindow::draw(Node* scene) {
    renderer_->render(scene, points_);
    canvas_->present();
}

}  // namespace engine
