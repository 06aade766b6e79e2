#pragma once
// The main controller, as far as the kit needs it: the screen registry and
// switching between main screens, the sound settings mirror and the
// foreground hooks. (Entering and leaving the game come with the controller's
// own rules.)
//
// Screens are created by name on first use (`initUI`), their trees kept
// hidden at z 0 under `mainBackUI`; `switchTo` shows one at z 10 and hides
// the one before. Names resolve through the view registry (src/UI/Views.cpp):
// an unknown name, or one that is no main screen, is a ScriptError.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Node.h"

namespace game {

// Declared only, so that the controller's header brings in no view; a caller
// of the typed forms includes the screen's header.
class Client;
class Screen;

class GameUI {
public:
    explicit GameUI(Client& client);
    ~GameUI();
    GameUI(const GameUI&) = delete;
    GameUI& operator=(const GameUI&) = delete;

    // The sound settings mirror: 1 on, 0 off.
    struct Configure {
        int music = 1;
        int effect = 1;
    };

    // Whether the main controller has been loaded.
    bool exists = true;
    Configure configure;

    // --- the screen registry
    // Makes `mainBackUI`, the plain widget that holds every screen's tree, when
    // there is none yet; returns it.
    engine::NodePtr initMainUI();
    // Creates and registers the screen on first use; nothing when registered.
    Screen& initUI(std::string_view name);
    template <class T>
    T& initUI() {
        return static_cast<T&>(
            initUI(T::kName, [](Client& c) -> std::unique_ptr<Screen> { return std::make_unique<T>(c); }));
    }
    // Shows that screen (z 10, visible) and hides the one before (z 0); its
    // `onShow()` runs when it has one. Switching to the current screen runs it again.
    Screen& switchTo(std::string_view name);
    // The same with the screen's typed `onShow(args...)`.
    template <class T, class... A>
    T& switchTo(A&&... args) {
        static_assert(std::is_base_of_v<Screen, T>, "a main screen derives from Screen");
        initUI<T>();
        T& s = static_cast<T&>(show(T::kName));
        if constexpr (sizeof...(A) > 0)
            s.onShow(std::forward<A>(args)...);
        else if constexpr (requires { s.onShow(); })
            s.onShow();
        return s;
    }
    // The name of the screen last shown; empty before the first switch.
    const std::string& getCurUIName() const { return curUIName_; }
    Screen* curUI() const { return curUI_; }
    // The registered screen of that name, or null.
    Screen* findScreen(std::string_view name) const;
    template <class T>
    T* findScreen() const {
        return dynamic_cast<T*>(findScreen(T::kName));
    }
    // Drops every registered screen's tree and empties the registry; the
    // screen objects and their fields stay for the next entry.
    void releaseScreens();

    // Leaves the game: the one function that ends the stay (the exit runs it
    // when the logout reply arrives). The stay ends, so replies of requests
    // sent during it are dropped and counted timers of the "pre" kind stop;
    // every screen's tree and every dialog are dropped; the broadcast banner
    // in show ends, the queued ones wait for the next game area.
    void leaveGame();

    // The holder of the main screens; null before initMainUI.
    const engine::NodePtr& mainBackUI() const { return mainBackUI_; }
    // name -> screen, the screens registered since the last release.
    const std::map<std::string, Screen*, std::less<>>& mainUIs() const { return mainUIs_; }

    // Enters the game after a sign-in. For now the hand-over: it loads the bag
    // and the gear and counts the entry; the loading view, the screens and
    // the first fight come with the main controller's entry.
    void doEnterGame();
    // Entries handed over in this run.
    int entries = 0;

    bool hasMainUI() const { return false; }
    // The main page's "Reload" confirmation.
    void mainUIExitGame() {}
    // The app came back to the foreground: nothing while nobody is signed in.
    void onActive();
    void onDeactive();

    // User-info refresh and the local currency adders (GameUIUinfo.cpp).
    void loadUinfo();
    void onLoadUinfo(const nlohmann::json& record);
    void addUserCoin(const nlohmann::json& amount);
    void addUserUg(const nlohmann::json& amount);
    void addUserExp(const nlohmann::json& amount);
    void addUserSeniorExp(const nlohmann::json& amount);
    void addUserJinghua(const nlohmann::json& amount);
    // The tutorial topics a level change from before to after raises, in order.
    static std::vector<std::string> levelGuides(long long before, long long after);
    // Those of the last record copy, for the guide state to take.
    std::vector<std::string> pendingGuides;

private:
    using Factory = std::function<std::unique_ptr<Screen>(Client&)>;
    Screen& initUI(std::string_view name, const Factory& make);
    // initUI, then the z and visibility swap; no onShow.
    Screen& show(std::string_view name);

    Client& client_;
    engine::NodePtr mainBackUI_;
    // Every screen object of the run, by name.
    std::map<std::string, std::unique_ptr<Screen>, std::less<>> screens_;
    std::map<std::string, Screen*, std::less<>> mainUIs_;
    Screen* curUI_ = nullptr;
    std::string curUIName_;
};

}  // namespace game
