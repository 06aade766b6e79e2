#pragma once
// SDL events to the engine: mouse and fingers to touches (window coordinates
// to points, origin bottom-left, through the letterbox mapping), text input
// to the field that has the keyboard, Escape to the back key, window focus
// to background / foreground, and the close button to quit.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Types.h"
#include "engine/render/Viewport.h"
#include "engine/ui/TouchDispatcher.h"

union SDL_Event;

namespace engine {

struct InputHandlers {
    std::function<void()> back;              // Escape / the back key
    std::function<void()> background;        // the window lost the focus
    std::function<void()> foreground;        // ... and got it back
    std::function<void()> quit;              // the window was closed
    std::function<std::string()> clipboard;  // paste source (Ctrl+V into a field)
};

class SdlInput {
public:
    // The mouse's touch id; fingers get 1, 2, ...
    static constexpr int kMouseTouch = 0;

    explicit SdlInput(InputHandlers handlers) : handlers_(std::move(handlers)) {}

    // `viewport` maps the window's coordinates (what SDL reports for the
    // mouse; fingers are scaled to the window first) to points.
    // Returns true when the event changed what is shown or may (input,
    // exposure, resize): the caller draws the next frame then.
    bool handle(const SDL_Event& event, const render::Viewport& viewport, Size windowSize,
                ui::TouchDispatcher& touches);

    bool inForeground() const { return foreground_; }
    // A finger or the mouse button is down.
    bool touching() const { return mouseDown_ || !fingers_.empty(); }

private:
    int fingerId(std::int64_t sdlFinger, bool create);

    InputHandlers handlers_;
    bool mouseDown_ = false;
    bool foreground_ = true;
    std::map<std::int64_t, int> fingers_;
    int nextFinger_ = 1;
};

}  // namespace engine
