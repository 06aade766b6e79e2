#pragma once
// The desktop window: an SDL window with its renderer, the scene drawn into
// it letterboxed, and its events turned into engine input.

#include <memory>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlCanvas.h"
#include "engine/sdl/SdlInput.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SdlWindow {
public:
    // Opens a window showing a design area of `points`, as large as asked
    // (`pixels`) or, on a smaller display, scaled down to fit. Null with a
    // log line when there is no video system or the window cannot be made.
    static std::unique_ptr<SdlWindow> open(const std::string& title, Size points, Size pixels, ui::PathResolver resolve,
                                           ui::FontCache& fonts, InputHandlers handlers);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Handles every queued event; true when one of them asks for a redraw.
    bool pumpEvents(ui::TouchDispatcher& touches);
    // Sleeps until an event arrives, an HTTP transfer has news or `ms` pass.
    void waitEvent(int ms, HttpClient& http);
    // Draws the scene and shows it.
    void draw(Node* scene);
    void purge() { renderer_->purge(); }

    render::SceneRenderer& renderer() { return *renderer_; }
    const SdlInput& input() const { return input_; }
    // Window coordinates to points, as the input sees them.
    render::Viewport inputViewport() const;

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer, Size points, ui::PathResolver resolve, ui::FontCache& fonts,
              InputHandlers handlers);

    SDL_Window* window_;
    SDL_Renderer* sdlRenderer_;
    int eventFd_ = -1;  // the display connection, where the system has one to watch
    Size points_;
    std::unique_ptr<render::SdlCanvas> canvas_;
    std::unique_ptr<render::SceneRenderer> renderer_;
    SdlInput input_;
    bool textInput_ = false;
};

}  // namespace engine
