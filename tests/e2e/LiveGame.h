#pragma once
// A whole client in the test's process with the real backends (curl, SQLite,
// the real clock) against the stand-in server run as a process on loopback,
// driven by touches as a player would.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "src/Client.h"
#include "src/Main.h"
#include "src/Session.h"
#include "src/Settings.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/LoginUI.h"
#include "src/User.h"
#include "tests/e2e/Process.h"
#include "tests/e2e/Scene.h"

namespace e2e {

using json = nlohmann::json;

class LiveGame : public ::testing::Test {
protected:
    void SetUp() override {
#if !defined(LOCALSERVER_EXE)
        GTEST_SKIP() << "built without the local server";
#else
        dir_ = freshDir(std::string("e2e-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "writable");
        port_ = startLocalServer(server_, dir_, LOCALSERVER_EXE);
        ASSERT_FALSE(port_.empty()) << readFile(dir_ / "server.log");
        previousSink_ = engine::setLogSink([this](std::string_view line) { log_.emplace_back(line); });
#endif
    }

    void TearDown() override {
        client_.reset();
        engine_.reset();
        if (previousSink_) engine::setLogSink(std::move(previousSink_));
        if (server_) {
            server_->terminate();
            server_->wait(5s);
        }
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // A client whose store and credential store remember an account, as after an earlier run.
    void start(const std::string& account) {
        engine::EngineServices services;
        services.clock = std::make_unique<engine::RealClock>();
        services.store = engine::SqliteKeyValueStore::open(dir_ / "writable" / "store.sqlite");
        services.http = std::make_unique<engine::CurlHttpClient>();
        services.audio = std::make_unique<engine::NullAudio>();
        services.native = std::make_unique<engine::ScriptedNativeBridge>(engine::TargetPlatform::Linux);
        services.credentials = std::make_unique<engine::MemoryCredentialStore>();
        services.store->setStringForKey("login_name", account);
        services.credentials->put("local", "password", "any-password");
        engine::EngineOptions eo;
        eo.resourceRoot = IDLE_RESOURCE_ROOT;
        eo.writableDir = dir_ / "writable";
        engine_ = std::make_unique<engine::Engine>(std::move(eo), std::move(services));
        game::Settings s;
        s.chatProtocolConstant =
            game::Settings::load(fs::path(IDLE_RESOURCE_ROOT) / "settings.json").chatProtocolConstant;
        s.serverUrl_dev_dn = s.serverUrl_rel_dn = s.serverUrl_dev_en = s.serverUrl_rel_en = s.serverUrl_rel =
            "http://127.0.0.1:" + port_ + "/config";
        client_ = std::make_unique<game::Client>(*engine_, s);
        game::start(*client_);
    }

    // Runs frames on the real clock until done() holds; false after the timeout.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        auto end = std::chrono::steady_clock::now() + timeout;
        auto last = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(5ms);
            auto now = std::chrono::steady_clock::now();
            engine_->tick(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        return true;
    }

    engine::NodePtr find(const std::string& name) { return e2e::findShown(*engine_, name); }

    void tap(const std::string& name) {
        ASSERT_TRUE(runUntil([&] { return find(name) != nullptr; })) << "no " << name << "\n" << logText();
        tapAt(find(name));
    }
    // A touch down and up on the middle of the node.
    void tapAt(const engine::NodePtr& n) {
        engine::Size s = n->getContentSize();
        engine::Vec2 p = n->convertToWorldSpace({s.width / 2, s.height / 2});
        engine_->touches().touchBegan(1, p);
        engine_->tick(1.0f / 60);
        engine_->touches().touchEnded(1, p);
        engine_->tick(1.0f / 60);
    }

    bool logged(const std::string& fragment) const {
        for (const auto& l : log_)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::string logText() const {
        std::string all;
        for (const auto& l : log_) all += l + "\n";
        return all;
    }

    // The game commands the server received, from its request log.
    std::vector<json> received() const {
        std::vector<json> out;
        std::istringstream lines(readFile(dir_ / "requests.jsonl"));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) out.push_back(json::parse(line));
        return out;
    }
    std::vector<json> received(const std::string& func) const {
        std::vector<json> out;
        for (auto& r : received())
            if (r["func"] == func) out.push_back(r);
        return out;
    }

    // Signs in from the login screen's button once the account dialog accepted the remembered account.
    void pressLogin() {
        ASSERT_TRUE(runUntil([&] { return logged("login screen entered"); })) << logText();
        ASSERT_TRUE(runUntil([&] { return !client_->loginUI().loginUid.empty(); })) << logText();
        // The server's notice is up over the screen.
        ASSERT_TRUE(find("sv_report"));
        tap("btn_close");
        tap("login_button");
    }

    void expectSignedIn(long long uid) {
        // The entry waits for the gear only; the bag and the clock arrive when they do.
        ASSERT_TRUE(runUntil([&] {
            return client_->gameUI().getCurUIName() == "mainUI" && logged("server clock taken") &&
                   client_->user().userItems.count(3);
        })) << logText();
        auto& user = client_->user();
        EXPECT_EQ(user.uid, uid);
        EXPECT_EQ(client_->gameUI().entries, 1);
        // Device and server share this machine's clock: the offset is the rounding of whole seconds.
        EXPECT_LE(std::abs(client_->session().timeDiff), 2.0);
        EXPECT_EQ(client_->session().serverTimeZone, 8);
        EXPECT_EQ(user.userItems[3], 50) << "the bag is loaded";
        EXPECT_EQ(engine_->store().getStringForKey("hasLoginRecent"), "1");
        EXPECT_FALSE(engine_->store().getStringForKey("server_id").empty());
        for (const char* func : {"login", "getServerTime", "getBag", "getEquip"}) {
            auto r = received(func);
            ASSERT_EQ(r.size(), 1u) << func;
            EXPECT_EQ(r[0]["uid"], uid) << func;
        }
        for (const auto& l : log_) EXPECT_EQ(l.find("any-password"), std::string::npos) << l;
    }

    // Signs a one-character account in and waits out the loading screen, with
    // the entry's dialogs closed: the game as the player first sees it.
    void enter(const std::string& account, long long uid) {
        start(account);
        pressLogin();
        expectSignedIn(uid);
        ASSERT_TRUE(runUntil([&] { return find("game_loading") == nullptr; })) << logText();
        client_->dialogManager().closeAllDialog();
    }

    fs::path dir_;
    std::string port_;
    std::optional<Process> server_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<game::Client> client_;
    std::vector<std::string> log_;
    engine::LogSink previousSink_;
};

}  // namespace e2e
