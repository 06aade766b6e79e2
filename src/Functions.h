#pragma once
// Helpers every screen uses: the widget proxy of a loaded layout, click,
// slide and push-to-talk handlers, rich-text runs, the wall clock, ending the
// app and the download directory.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Types.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TouchDispatcher.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
class CheckBox;
class EditBox;
class ImageView;
class Layout;
class ListView;
class LoadingBar;
class ScrollView;
class Slider;
class Text;
class TextBMFont;
class TextField;
}  // namespace engine::ui

namespace game {

class Client;

// Texts of alerts, help pages, tips and logs: runs of rich text.
using RichElements = std::vector<engine::ui::RichElementPtr>;

// A loaded layout and its widgets by name. A widget that is found is kept, so
// each name is searched once; a name that is missing is searched again on
// every read. Typed reads of a missing name, or of a widget of another kind,
// raise a ScriptError naming the widget (and the kind asked for); `find`
// yields null instead, for optional widgets. There is one typed read for
// every widget kind of the layout files.
class UiDelegate {
public:
    UiDelegate() = default;
    explicit UiDelegate(engine::NodePtr root) : nativeUI(std::move(root)) {}

    engine::NodePtr nativeUI;

    explicit operator bool() const { return nativeUI != nullptr; }

    // The root as a widget (a row to put into a list, a tree to bind); a
    // ScriptError when there is none or it is not a widget.
    std::shared_ptr<engine::ui::Widget> rootWidget() const;

    engine::NodePtr find(std::string_view name);

    std::shared_ptr<engine::ui::Widget> widget(std::string_view name);          // any widget ("Node")
    std::shared_ptr<engine::ui::Button> button(std::string_view name);          // "Button"
    std::shared_ptr<engine::ui::Text> label(std::string_view name);             // "Text"
    std::shared_ptr<engine::ui::TextBMFont> bmLabel(std::string_view name);     // "TextBMFont"
    std::shared_ptr<engine::ui::ImageView> image(std::string_view name);        // "ImageView"
    std::shared_ptr<engine::ui::Layout> layout(std::string_view name);          // "Layout" (and scroll views)
    std::shared_ptr<engine::ui::ListView> listView(std::string_view name);      // "ListView"
    std::shared_ptr<engine::ui::ScrollView> scrollView(std::string_view name);  // "ScrollView", "ListView"
    std::shared_ptr<engine::ui::LoadingBar> loadingBar(std::string_view name);  // "LoadingBar"
    std::shared_ptr<engine::ui::Slider> slider(std::string_view name);          // "Slider"
    std::shared_ptr<engine::ui::TextField> textField(std::string_view name);    // "TextField"
    std::shared_ptr<engine::ui::EditBox> editBox(std::string_view name);        // "EditBox"
    std::shared_ptr<engine::ui::CheckBox> checkBox(std::string_view name);      // "CheckBox"
    std::shared_ptr<engine::ui::RichText> richText(std::string_view name);      // "RichText"

    // The typed read of any widget class; `kind` names it in the error.
    template <class T>
    std::shared_ptr<T> get(std::string_view name, std::string_view kind = "") {
        auto typed = std::dynamic_pointer_cast<T>(require(name));
        if (!typed) wrongKind(name, kind);
        return typed;
    }

private:
    engine::NodePtr require(std::string_view name);
    [[noreturn]] void wrongKind(std::string_view name, std::string_view kind) const;

    std::map<std::string, engine::NodePtr, std::less<>> cache_;
};

// The widget with that name anywhere below root (depth-first, first match), or null.
engine::NodePtr ui_(const engine::NodePtr& root, std::string_view name);
// A proxy around the widget; nothing for nothing.
std::optional<UiDelegate> ui_delegate(const engine::NodePtr& root);

// Plays "res/sound/<name>.mp3" while the stored `effect` is 1.
void playEffectSound(Client& client, const std::string& name);

using ClickFn = std::function<void(engine::ui::Widget&, engine::ui::TouchEventType)>;
// Runs fn when a touch that began on the widget is released on it, after the
// click sound: "res/sound/main.mp3", or "res/sound/<sound>.mp3" when a sound
// is named; "0" is silent, and so is every click while the stored `effect`
// is not 1. fn runs inside the error trap. The widget is made to take touches.
void ui_add_click_listener(Client& client, const std::shared_ptr<engine::ui::Widget>& widget, ClickFn fn,
                           std::optional<std::string> sound = std::nullopt);

// What the slide listener reports: 0 (slid up off the button), 1 (slid off
// it another way), or the end position of a tap in the area's coordinates.
using SlideResult = std::variant<int, engine::Vec2>;
using SlideFn = std::function<void(const SlideResult&)>;
// Watches every touch before the widgets do (priority -1, not swallowing).
// Returns the listener, which the caller removes with
// `client.engine().touches().removeListener(id)`.
engine::ui::ListenerId ui_add_click_listener2(Client& client, const std::shared_ptr<engine::ui::Widget>& area,
                                              const std::shared_ptr<engine::ui::Widget>& button, SlideFn callback);

// Push to talk: pressing the button mutes the music (when it is on) and starts
// recording, then calls back with 1; releasing it on the button restores the
// music, stops recording and calls back with 0.
void ui_add_click_listener3(Client& client, const std::shared_ptr<engine::ui::Widget>& button,
                            std::function<void(int)> callback);

// One run of text: tag 1, opaque, in the font of Config. (Typed as the
// element base, so that `std::vector{RTE(a), RTE(b)}` is a RichElements.)
engine::ui::RichElementPtr RTE(std::string text, int size = 25, engine::Color3B color = {0, 0, 0});

// The text style of every alert message: white, size 25.
inline constexpr engine::Color3B kAlertTextColor{255, 255, 255};
inline constexpr int kAlertTextSize = 25;
// One alert message run in that style.
engine::ui::RichElementPtr alertText(std::string text);
// A ground dark enough that every colour of the game's texts reads on it,
// the white grade's grey included (alerts, logs and reports).
inline constexpr engine::Color3B kDarkPage{14, 11, 9};
// A run as a dark ground shows it: text in the default colour (black) takes
// the alert colour; every other run is kept.
engine::ui::RichElementPtr onDarkGround(const engine::ui::RichElementPtr& run);
// Gives a page (a log, a report) that ground, for runs in the bright colours
// of loot and gains.
void darkenPage(engine::ui::Layout& page);

// A value of a URL query as the server's format writes it: only the bytes a
// query value cannot hold ("&", "=", "+", "#", "%", spaces, controls and
// non-ASCII) are percent-encoded, so "0,0,0" goes out as written.
std::string urlQueryValue(std::string_view value);

// Wall-clock seconds since the epoch, with the fraction.
double getSystemTime(Client& client);
// Ends the main loop, which closes the app.
void doExitApplication(Client& client);
// Deletes the download directory (on iPhone and iPad the native side removes
// its temporary directory instead); an empty one is left as it is.
void deleteDownloadDir2(Client& client, const std::string& dir);
// The writable directory downloads go to.
std::string downloadDir(Client& client);

}  // namespace game
