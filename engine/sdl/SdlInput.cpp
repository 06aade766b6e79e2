/*
 * Turns one SDL event at a time into touches, text input or a handler call, and tells the caller
 * whether to draw again. Positions pass through the viewport to become points. mouseDown_ and
 * fingers_ remember what is pressed, so moves and releases without a press are dropped.
 * foreground_ keeps the last focus state, so the focus handlers run only when it changes.
 */
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/ui/TextField.h"

namespace engine {

// Gives a finger a small id that it keeps until it lifts; an unknown finger gets -1 unless create
// is set. Numbering restarts at 1 only when no finger is down: with 1 and 2 down and 1 lifted, the
// next finger becomes 3, so an id is not reused during a gesture.
int SdlInput::fingerId(std::int64_t sdlFinger, bool create) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    if (fingers_.empty()) nextFinger_ = 1;
    return fingers_[sdlFinger] = nextFinger_++;
}

bool SdlInput::handle(const SDL_Event& e, const render::Viewport& vp, Size windowSize, ui::TouchDispatcher& touches) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // Fingers come as finger events; SDL's mouse copies of them are skipped.
            if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) return false;
            if (e.type == SDL_MOUSEMOTION) {
                // Moving the mouse with no button held is not a touch and needs no redraw.
                if (!mouseDown_) return false;
                touches.touchMoved(kMouseTouch,
                                   vp.toPoints({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
                return true;
            }
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            Vec2 p = vp.toPoints({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                // Closing the earlier touch first keeps the dispatcher from getting two begins in
                // a row for one id.
                if (mouseDown_) touches.touchCancelled(kMouseTouch, p);  // a lost button-up
                mouseDown_ = true;
                touches.touchBegan(kMouseTouch, p);
            } else if (mouseDown_) {
                mouseDown_ = false;
                touches.touchEnded(kMouseTouch, p);
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL reports fingers as fractions of the window: x 0.5 in a window 800 wide is 400.
            Vec2 p = vp.toPoints({e.tfinger.x * windowSize.width, e.tfinger.y * windowSize.height});
            // Only a press may create an id. A move or release of a finger not seen going down
            // gets -1 and is dropped.
            int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return false;
            if (e.type == SDL_FINGERDOWN)
                touches.touchBegan(id, p);
            else if (e.type == SDL_FINGERMOTION)
                touches.touchMoved(id, p);
            else {
                touches.touchEnded(id, p);
                // Forgetting the finger lets touching() turn false and the numbering restart.
                fingers_.erase(e.tfinger.fingerId);
            }
            return true;
        }
        case SDL_TEXTINPUT:
            ui::ime::insertText(e.text.text);
            return true;
        case SDL_KEYDOWN: {
            SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                // Holding the key down goes back once; the repeats are swallowed.
                if (!e.key.repeat && handlers_.back) handlers_.back();
                return true;
            }
            if (key == SDLK_BACKSPACE) return ui::ime::deleteBackward();
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return ui::ime::sendReturn();
            if (key == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && handlers_.clipboard && ui::ime::attached()) {
                std::string text = handlers_.clipboard();
                // One line only: a pasted line break would end the input.
                if (auto nl = text.find_first_of("\r\n"); nl != std::string::npos) text.resize(nl);
                // A clipboard that starts with a line break has been cut to nothing, so nothing is
                // inserted.
                if (!text.empty()) ui::ime::insertText(text);
                return true;
            }
            return false;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (foreground_) {
                        // The flag changes before the handler runs, so inForeground() already
                        // gives the new state inside it.
                        foreground_ = false;
                        if (handlers_.background) handlers_.background();
                    }
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!foreground_) {
                        foreground_ = true;
                        if (handlers_.foreground) handlers_.foreground();
                    }
                    return true;
                case SDL_WINDOWEVENT_LEAVE:
                    return false;
                default:
                    return true;  // exposed, resized, shown: draw again
            }
        case SDL_QUIT:
            if (handlers_.quit) handlers_.quit();
            return true;
        default:
            return false;
    }
}

}  // namespace engine
