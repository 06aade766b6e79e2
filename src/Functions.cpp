/*
 * Finds widgets in a loaded layout and turns raw touches on them into guarded callbacks, with
 * small helpers for sound, text runs, query values and the download directory. A typed widget read
 * goes through `require` and `find` to `ui_`, then through a cast that raises a ScriptError on a
 * mismatch. The touch handlers keep a reference to the client, so it must outlive the widgets and
 * listeners they are attached to. User callbacks run inside `client.guarded`, and click sounds
 * read the stored setting each time they play.
 */
#include "src/Functions.h"

#include <filesystem>

#include "engine/net/UrlEncode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/Client.h"
#include "src/Config.h"
#include "src/Gotye.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/ScriptError.h"
#include "src/UI/GameUI.h"

namespace game {

using engine::ui::TouchEventType;
using engine::ui::Widget;

// --- widget proxy

engine::NodePtr UiDelegate::find(std::string_view name) {
    // A hit is returned without looking at the tree again, so a widget that has since been removed
    // is still handed out and is kept alive by the cache. To read another tree, build a new proxy,
    // because the entries belong to the root they were found under.
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    engine::NodePtr found = ui_(nativeUI, name);
    if (found) cache_.emplace(std::string(name), found);
    return found;
}

engine::NodePtr UiDelegate::require(std::string_view name) {
    engine::NodePtr node = find(name);
    if (!node) throw ScriptError("widget " + std::string(name) + " not found");
    return node;
}

// `get` calls this only after `require` has succeeded, so the name is already cached and its
// actual type can be put in the message. The "?" merely covers a name that was never found.
void UiDelegate::wrongKind(std::string_view name, std::string_view kind) const {
    auto it = cache_.find(name);
    std::string found = it != cache_.end() ? std::string(it->second->typeName()) : "?";
    std::string wanted = kind.empty() ? "the kind asked for" : "a " + std::string(kind);
    throw ScriptError("widget " + std::string(name) + " is a " + found + ", not " + wanted);
}

// Tells the two failures apart: a null root reports "no widget tree", a node that is not a Widget
// reports "the root is no widget".
std::shared_ptr<Widget> UiDelegate::rootWidget() const {
    auto root = std::dynamic_pointer_cast<Widget>(nativeUI);
    if (!root) throw ScriptError(nativeUI ? "the root is no widget" : "no widget tree");
    return root;
}

// The cast in `get` accepts derived classes too, so this read takes every kind of widget, and a
// caller that needs a specific kind must use the matching read below.
std::shared_ptr<Widget> UiDelegate::widget(std::string_view name) { return get<Widget>(name, "Widget"); }
std::shared_ptr<engine::ui::Button> UiDelegate::button(std::string_view name) {
    return get<engine::ui::Button>(name, "Button");
}
std::shared_ptr<engine::ui::Text> UiDelegate::label(std::string_view name) {
    return get<engine::ui::Text>(name, "Text");
}
std::shared_ptr<engine::ui::TextBMFont> UiDelegate::bmLabel(std::string_view name) {
    return get<engine::ui::TextBMFont>(name, "TextBMFont");
}
std::shared_ptr<engine::ui::ImageView> UiDelegate::image(std::string_view name) {
    return get<engine::ui::ImageView>(name, "ImageView");
}
std::shared_ptr<engine::ui::Layout> UiDelegate::layout(std::string_view name) {
    return get<engine::ui::Layout>(name, "Layout");
}
std::shared_ptr<engine::ui::ListView> UiDelegate::listView(std::string_view name) {
    return get<engine::ui::ListView>(name, "ListView");
}
std::shared_ptr<engine::ui::ScrollView> UiDelegate::scrollView(std::string_view name) {
    return get<engine::ui::ScrollView>(name, "ScrollView");
}
std::shared_ptr<engine::ui::LoadingBar> UiDelegate::loadingBar(std::string_view name) {
    return get<engine::ui::LoadingBar>(name, "LoadingBar");
}
std::shared_ptr<engine::ui::Slider> UiDelegate::slider(std::string_view name) {
    return get<engine::ui::Slider>(name, "Slider");
}
std::shared_ptr<engine::ui::TextField> UiDelegate::textField(std::string_view name) {
    return get<engine::ui::TextField>(name, "TextField");
}
std::shared_ptr<engine::ui::EditBox> UiDelegate::editBox(std::string_view name) {
    return get<engine::ui::EditBox>(name, "EditBox");
}
std::shared_ptr<engine::ui::CheckBox> UiDelegate::checkBox(std::string_view name) {
    return get<engine::ui::CheckBox>(name, "CheckBox");
}
std::shared_ptr<engine::ui::RichText> UiDelegate::richText(std::string_view name) {
    return get<engine::ui::RichText>(name, "RichText");
}

engine::NodePtr ui_(const engine::NodePtr& root, std::string_view name) {
    if (!root) return nullptr;
    return root->getChildByName(name);
}

std::optional<UiDelegate> ui_delegate(const engine::NodePtr& root) {
    if (!root) return std::nullopt;
    return UiDelegate(root);
}

// --- touch handlers

namespace {

// The switch is read at every sound, so a change in the settings applies at once.
void playEffectFile(Client& client, const std::string& file) {
    // The setting is stored as text, so it is wrapped in a json value for `jnum` to read as a
    // number. Any result other than 1 means silence.
    if (jnum(json(client.engine().store().getStringForKey("effect"))) != 1) return;
    client.engine().audio().playEffect(file);
}

// No sound and an empty name both play main.mp3, "0" plays nothing, and a name such as "open"
// plays res/sound/open.mp3.
void playClickSound(Client& client, const std::optional<std::string>& sound) {
    if (sound && *sound == "0") return;
    playEffectFile(client, sound && !sound->empty() ? "res/sound/" + *sound + ".mp3" : "res/sound/main.mp3");
}

}  // namespace

void playEffectSound(Client& client, const std::string& name) { playEffectFile(client, "res/sound/" + name + ".mp3"); }

void ui_add_click_listener(Client& client, const std::shared_ptr<Widget>& widget, ClickFn fn,
                           std::optional<std::string> sound) {
    if (!widget) throw ScriptError("click listener on a missing widget");
    widget->setTouchEnabled(true);
    widget->addTouchEventListener(
        [&client, fn = std::move(fn), sound = std::move(sound)](Widget& w, TouchEventType type) {
            // Ended is a release on the widget; a release elsewhere is Canceled.
            if (type != TouchEventType::Ended) return;
            // The sound comes first, so it has already been started if fn throws. An empty fn is
            // allowed and leaves a click that only makes the sound.
            client.guarded([&] {
                playClickSound(client, sound);
                if (fn) fn(w, type);
            });
        });
}

engine::ui::ListenerId ui_add_click_listener2(Client& client, const std::shared_ptr<Widget>& area,
                                              const std::shared_ptr<Widget>& button, SlideFn callback) {
    if (!area || !button) throw ScriptError("slide listener on a missing widget");
    // Compared with the length of the whole path, not the distance between its ends: 5 out and 5
    // back adds up to 10 and is no tap.
    constexpr float kTapDistance = 8;
    struct State {
        engine::Vec2 start;
        float moved = 0;
        engine::Rect edges;
    };
    // The three handlers share this state and one copy of the callback. The widgets are held
    // weakly, so the listener does not keep a closed screen alive, and each handler returns early
    // once the area is gone.
    auto st = std::make_shared<State>();
    std::weak_ptr<Widget> weakArea = area;
    std::weak_ptr<Widget> weakButton = button;
    auto cb = std::make_shared<SlideFn>(std::move(callback));

    engine::ui::TouchListener l;
    l.swallowTouches = false;
    l.onBegan = [st, weakArea, weakButton](const engine::ui::Touch& t) {
        auto a = weakArea.lock();
        auto b = weakButton.lock();
        if (!a || !b) return false;
        // The start point is in the area's space and is later compared with the button's bounding
        // box, so both must use the same coordinates. A touch that starts off the button is still
        // accepted, since it may end as a tap.
        st->start = a->convertToNodeSpace(t.getLocation());
        st->moved = 0;
        st->edges = b->getBoundingBox();
        return true;
    };
    l.onMoved = [&client, st, weakArea, cb](const engine::ui::Touch& t) {
        auto a = weakArea.lock();
        if (!a) return;
        // Added before the check of the starting point, so movement also rules out a tap for
        // touches that began outside the button.
        st->moved += t.getDelta().length();
        engine::Vec2 p = a->convertToNodeSpace(t.getLocation());
        const engine::Rect& e = st->edges;
        bool startedInside =
            st->start.x > e.minX() && st->start.x < e.maxX() && st->start.y > e.minY() && st->start.y < e.maxY();
        if (!startedInside) return;
        std::optional<int> code;
        // The top edge is tested first, so leaving over a top corner counts as up. With edges x
        // 0..100 and y 0..50, the point (120, 60) gives 0, (120, 30) gives 1, and (50, 50) gives
        // nothing yet.
        if (p.y > e.maxY())
            code = 0;
        else if (p.y <= e.minY() || p.x <= e.minX() || p.x >= e.maxX())
            code = 1;
        // Runs again on each move while the finger stays outside, so the callback must cope with
        // the same code arriving repeatedly.
        if (code && *cb) client.guarded([&] { (*cb)(SlideResult(*code)); });
    };
    l.onEnded = [&client, st, weakArea, cb](const engine::ui::Touch& t) {
        auto a = weakArea.lock();
        if (!a || st->moved >= kTapDistance) return;
        engine::Vec2 p = a->convertToNodeSpace(t.getLocation());
        if (*cb) client.guarded([&] { (*cb)(SlideResult(p)); });
    };
    return client.engine().touches().addListener(-1, std::move(l));
}

void ui_add_click_listener3(Client& client, const std::shared_ptr<Widget>& button, std::function<void(int)> callback) {
    if (!button) throw ScriptError("push-to-talk listener on a missing widget");
    button->setTouchEnabled(true);
    button->addTouchEventListener([&client, callback = std::move(callback)](Widget&, TouchEventType type) {
        if (type == TouchEventType::Began) {
            client.guarded([&] {
                // The music stops before recording starts, and `doSend` is set before `startTalk`.
                // The callback comes last, so it gets 1 only if `startTalk` did not throw.
                if (client.gameUI().configure.music == 1) client.engine().audio().stopBackgroundMusic();
                Gotye& gotye = client.gotye();
                gotye.doSend = true;
                gotye.startTalk();
                if (callback) callback(1);
            });
        } else if (type == TouchEventType::Ended) {
            // A release off the button is the slide listener's business.
            client.guarded([&] {
                // The callback gets 0 only after `stopTalk` has returned.
                Gotye& gotye = client.gotye();
                gotye.startMusic();
                gotye.stopTalk();
                if (callback) callback(0);
            });
        }
    });
}

// --- rich text, time, app

engine::ui::RichElementPtr RTE(std::string text, int size, engine::Color3B color) {
    return engine::ui::RichElementText::create(1, color, 255, std::move(text), Config::font, static_cast<float>(size));
}

engine::ui::RichElementPtr alertText(std::string text) { return RTE(std::move(text), kAlertTextSize, kAlertTextColor); }

void darkenPage(engine::ui::Layout& page) {
    page.setBackGroundColorType(engine::ui::BackGroundColorType::Solid);
    page.setBackGroundColor(kDarkPage);
    page.setBackGroundColorOpacity(255);
}

// Only exact black is replaced; a run that is not text, or has any other colour, comes back as the
// same pointer. The black run itself is not altered: a new one takes over its tag, opacity, text,
// font and size.
engine::ui::RichElementPtr onDarkGround(const engine::ui::RichElementPtr& run) {
    auto text = std::dynamic_pointer_cast<engine::ui::RichElementText>(run);
    if (!text || text->getColor() != engine::Color3B{0, 0, 0}) return run;
    return engine::ui::RichElementText::create(text->getTag(), kAlertTextColor, text->getOpacity(), text->getText(),
                                               text->getFontName(), text->getFontSize());
}

// For example, "a=1,2" becomes "a%3D1,2": the comma stays and the equals sign is encoded. Pass a
// single value, not a whole query, or its separators are encoded as well.
std::string urlQueryValue(std::string_view value) {
    // Besides the unreserved bytes, what a query value holds as written: "&",
    // "=", "+", "#" and "%" would change how the query reads, so they are not here.
    return engine::urlEncode(value, ",:@/!$'()*;");
}

double getSystemTime(Client& client) { return client.engine().clock().wallTime(); }

void doExitApplication(Client& client) {
    // Ending the main loop closes the app on every platform: the host returns
    // from its loop and the process exits with the engine torn down in order.
    client.engine().end();
}

// On a phone `dir` is ignored, as the native call receives no path.
void deleteDownloadDir2(Client& client, const std::string& dir) {
    if (client.isPhone()) {
        client.engine().native().callStaticMethodTable("MyPlatform", "deleteTmpDir", json::object());
        return;
    }
    // An empty directory holds nothing to discard; removing it (and making it
    // again at the next start) would only wait on the disk.
    std::error_code ec;
    // The overloads taking an error code report trouble without throwing. A missing path or a
    // failed check does not return here but goes on to `removeDirectory`.
    if (std::filesystem::is_directory(dir, ec) && std::filesystem::is_empty(dir, ec) && !ec) return;
    client.engine().files().removeDirectory(dir);
}

std::string downloadDir(Client& client) { return (client.engine().files().writablePath() / "download").string(); }

}  // namespace game
