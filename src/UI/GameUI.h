#pragma once
// The main controller: the game entry in three stages behind the loading
// view, the screen registry and switching between main screens, the bottom
// bar and the header, the exit after "Reload" (or a channel account switch),
// the sound settings mirror and the foreground hooks.
//
// Screens are created by name on first use (`initUI`), their trees kept
// hidden at z 0 under `mainBackUI`; `switchTo` shows one at z 10 and hides
// the one before. Names resolve through the view registry (src/UI/Views.cpp):
// an unknown name, or one that is no main screen, is a ScriptError.
//
// Leaving the game ends the stay: every timer of the controller and of every
// screen and dialog is cancelled with its tree, and every reply of a request
// sent during the stay is dropped (the command link checks the stay), so
// nothing that arrives later reaches a freed tree.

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
#include "src/Scheduler.h"

namespace game {

// Declared only, so that the controller's header brings in no view; a caller
// of the typed forms includes the screen's header.
class Client;
class GameLoading;
class MainBtn;
class MainHeader;
class MainUI;
class Screen;

class GameUI {
public:
    explicit GameUI(Client& client);
    ~GameUI();
    GameUI(const GameUI&) = delete;
    GameUI& operator=(const GameUI&) = delete;

    // The sound settings mirror: 1 on, 0 off. Nothing is held before the
    // first entry reads the keys, so that entry starts no music by itself.
    struct Configure {
        int music = 0;
        int effect = 0;
    };

    // What the controller calls on the battle screen. A hook that is set is
    // called in place of the screen (tests of the shell alone count the
    // calls); unset, the call goes to the registered battle screen.
    struct BattleHooks {
        // The first fight of the entry.
        std::function<void()> startNextBattle;
        // Leaving the game: clears the log, stops the battle timer, logs the chat out, resets the loop.
        std::function<void()> stopAndExit;
        // The app is back in the foreground.
        std::function<void()> onDeviceActive;
    };
    BattleHooks battle;

    // Whether the main controller has been loaded.
    bool exists = true;
    Configure configure;

    // --- the screen registry
    // Makes a new `mainBackUI`, the plain widget that holds every screen's
    // tree, and reads the sound settings (an empty `music` or `effect` is
    // written as 1); returns it.
    engine::NodePtr initMainUI();
    // Creates and registers the screen on first use; nothing when registered.
    Screen& initUI(std::string_view name);
    template <class T>
    T& initUI() {
        return dynamic_cast<T&>(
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
        runShow(s, std::forward<A>(args)...);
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

    // Enters the game after a sign-in (or the character creation): the game
    // scene with the loading view, the bottom bar and the header; stage 1
    // (the screens) next frame; stage 2 (bag, gear, sale times) the frame
    // after; stage 3 (heroes, map, main page, first fight) the frame after
    // the gear reply; `showAutoUI` 0.5 s later.
    void doEnterGame();
    // Entries begun in this run.
    int entries = 0;
    // The after-entry step: events board, music, badges, class quest, loading view gone.
    void showAutoUI();
    // Leaves the game: sends `logout`; its reply, whatever it holds, ends the stay.
    void doExitGame();
    // Shows or hides the header with its touch handling (nothing without one).
    void setMainHeaderVisible(bool visible);

    // The main page once created: its presence means the game has been entered.
    MainUI* mainUI() const { return mainUI_; }
    bool hasMainUI() const { return mainUI_ != nullptr; }
    // The main page's "Reload" confirmation (the back key while signed in).
    void mainUIExitGame();
    MainBtn* mainBtn() const { return mainBtn_; }
    MainHeader* mainHeader() const { return mainHeader_; }
    // The loading view while entering; null afterwards.
    GameLoading* gameLoadingUI() const { return gameLoadingUI_; }

    // The app came back to the foreground: nothing while nobody is signed in.
    void onActive();
    void onDeactive();

    // User-info refresh and the local currency adders (GameUIUinfo.cpp).
    void loadUinfo();
    // Copies a uinfo record into the player record; anything but an object is
    // logged and leaves the player record as it is.
    void onLoadUinfo(const nlohmann::json& record);
    void addUserCoin(const nlohmann::json& amount);
    void addUserUg(const nlohmann::json& amount);
    void addUserExp(const nlohmann::json& amount);
    void addUserSeniorExp(const nlohmann::json& amount);
    void addUserJinghua(const nlohmann::json& amount);
    // The tutorial topics a level change from before to after raises, in order.
    static std::vector<std::string> levelGuides(long long before, long long after);

private:
    using Factory = std::function<std::unique_ptr<Screen>(Client&)>;
    Screen& initUI(std::string_view name, const Factory& make);
    // The run's object of that screen: the client's own one for a screen the
    // client owns, else the one made here on first use.
    Screen& screenObject(std::string_view name, const Factory& make);
    // The run's object of that screen when one was made, registered or not.
    Screen* knownScreen(std::string_view name);
    void stage1();
    void stage2();
    void stage3();
    void setLoading(const std::string& text, double percent);
    void removeLoading();
    // Everything `doExitGame` does once the logout reply is in.
    void onLogout();
    // initUI, then the z and visibility swap; no onShow.
    Screen& show(std::string_view name);

    Client& client_;
    engine::NodePtr mainBackUI_;
    // Every screen object of the run, by name.
    std::map<std::string, std::unique_ptr<Screen>, std::less<>> screens_;
    std::map<std::string, Screen*, std::less<>> mainUIs_;
    Screen* curUI_ = nullptr;
    std::string curUIName_;
    MainUI* mainUI_ = nullptr;
    // The bar, the header and the loading view live for the run; the
    // pointers above them are set only while they belong to a game.
    std::unique_ptr<MainBtn> mainBtnObj_;
    std::unique_ptr<MainHeader> mainHeaderObj_;
    std::unique_ptr<GameLoading> loadingObj_;
    MainBtn* mainBtn_ = nullptr;
    MainHeader* mainHeader_ = nullptr;
    GameLoading* gameLoadingUI_ = nullptr;
    // The game area of the start-up scene, while the game's own stands in.
    engine::NodePtr startRoot_;
    // From the entry until the logout reply has been handled.
    bool entered_ = false;
    // The entry's next stage and the after-entry step; cancelled on leaving.
    Timer stageTimer_;
    Timer autoTimer_;
};

}  // namespace game
