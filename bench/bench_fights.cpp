// An hour of fights: the client signs in, enters the game and lets the battle
// loop fight on the manual clock, against a server that answers every command
// on the next frame (a fight of ten actions with gold, experience and a gear
// the server sold; the re-reads and badges after it). Memory and what the
// client holds are taken after five minutes and after the hour: resident
// memory must stay within 2 MB, and the scene's nodes, the frame scheduler's
// timers and the commands in flight must be what they were.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/AnsweringServer.h"
#include "bench/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "src/Client.h"
#include "src/Command.h"
#include "src/Main.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/LoginUI.h"
#include "src/User.h"

namespace {

using json = nlohmann::json;

constexpr const char* kGameUrl = "http://game.bench/cmd";
constexpr double kFrame = 1.0 / 60;

const json kUinfo = {{"uid", 42}, {"uname", "Bench"}, {"ulv", 30},  {"ujob", 1},
                     {"sex", 1},  {"ucoin", 1000},    {"nowmid", 3}};

json fightReply() {
    auto role = [](const char* name, double hp) {
        return json{{"name", name}, {"lv", 30}, {"hp", hp}, {"mp", 50}, {"job", 1}, {"sex", 1}, {"picindex", 1}};
    };
    json turns = json::array();
    for (int i = 0; i < 10; ++i)
        turns.push_back(json::array(
            {json{{"log", json::array({"1,10,1,20,1,100"})}}, json{{"log", json::array({"1,20,1,10,1,10"})}}}));
    // The drop is a gear the server sold at once: reported, not kept, as a full bag's would be.
    json log = json::array({1, json::array({json::array({role("Hero", 5000)}), json::array({role("Wolf", 1000)})}),
                            turns, 120, 340, json::array({json::array({2, 1, 100, 10})}), 3, 0});
    return json::array({1, json::array({1, json{{"type", "pve"}, {"log", log}, {"battletime", 12}}})});
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::size_t nodesBelow(const engine::Node& n) {
    std::size_t count = 1;
    for (const auto& c : n.getChildren()) count += nodesBelow(*c);
    return count;
}

struct Held {
    double rssMB;
    std::size_t nodes, timers, commands;
};

class Game {
public:
    Game() {
        engine::EngineServices services;
        auto clock = std::make_unique<engine::ManualClock>();
        clock_ = clock.get();
        services.clock = std::move(clock);
        auto server = std::make_unique<bench::AnsweringServer>();
        server_ = server.get();
        server_->reply("serverlist", json{{"currentVersion", "3.4.0"}});
        server_->reply("pve", fightReply());
        server_->reply("getBag", json::array({1, json::array()}));
        server_->reply("getEquip", json::array({1, json::object()}));
        server_->reply("getUinfo", json::array({1, json::array({1, "", kUinfo})}));
        server_->reply("getPartner", json::array({1, json::array({1, json::array()})}));
        services.http = std::move(server);
        services.native = std::make_unique<engine::ScriptedNativeBridge>(engine::TargetPlatform::Linux);
        eng_ = std::make_unique<engine::Engine>(bench::engineOptions(), std::move(services));
        game::Settings settings;
        settings.serverUrl_dev_dn = settings.serverUrl_rel_dn = settings.serverUrl_dev_en = settings.serverUrl_rel_en =
            settings.serverUrl_rel = "http://config.bench/config";
        client_ = std::make_unique<game::Client>(*eng_, settings);
        game::start(*client_);
        advance(1.2);  // the splash, then the updater's configuration: the login screen
        auto& user = client_->user();
        user.uid = 42;
        user.uidkey = "key";
        user.server.index = 3;
        user.server.url = kGameUrl;
        client_->gameUI().doEnterGame();
        advance(1.0);
        client_->dialogManager().closeAllDialog();  // the events board the entry opens
    }
    ~Game() {
        client_.reset();
        eng_.reset();
    }
    void advance(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) frame();
    }
    // To the frame that asks for the next fight: the same point of the loop's
    // cycle whenever it is taken.
    void toNextFight() {
        const long long asked = server_->asked("pve");
        while (server_->asked("pve") == asked) frame();
    }
    Held held() {
        auto scene = eng_->director().getRunningScene();
        return {residentMegabytes(), scene ? nodesBelow(*scene) : 0, eng_->scheduler().size(),
                client_->commands().size()};
    }
    bool inGame() const { return client_->gameUI().getCurUIName() == "mainUI"; }
    const bench::AnsweringServer& server() const { return *server_; }

private:
    void frame() {
        clock_->advance(kFrame);
        eng_->tick(static_cast<float>(kFrame));
    }

    engine::ManualClock* clock_ = nullptr;
    bench::AnsweringServer* server_ = nullptr;
    std::unique_ptr<engine::Engine> eng_;
    std::unique_ptr<game::Client> client_;
};

}  // namespace

static void BM_AnHourOfFights(benchmark::State& state) {
    auto previous = engine::setLogSink([](std::string_view) {});
    for (auto _ : state) {
        Game game;
        if (!game.inGame()) {
            state.SkipWithError("the game was not entered");
            break;
        }
        game.advance(5 * 60);
        game.toNextFight();
        const Held early = game.held();
        game.advance(55 * 60);
        game.toNextFight();
        const Held late = game.held();
        const long long fights = game.server().asked("pve");
        state.counters["fights"] = static_cast<double>(fights);
        state.counters["rss_5min_MB"] = early.rssMB;
        state.counters["rss_60min_MB"] = late.rssMB;
        state.counters["rss_growth_MB"] = late.rssMB - early.rssMB;
        state.counters["nodes_5min"] = static_cast<double>(early.nodes);
        state.counters["nodes_60min"] = static_cast<double>(late.nodes);
        state.counters["timers_5min"] = static_cast<double>(early.timers);
        state.counters["timers_60min"] = static_cast<double>(late.timers);
        state.counters["commands_5min"] = static_cast<double>(early.commands);
        state.counters["commands_60min"] = static_cast<double>(late.commands);
        // A missed goal fails the run, with the figures (a failed run shows no counters).
        std::string missed;
        if (fights < 100) missed += " too few fights (the loop stalled);";
        if (late.rssMB - early.rssMB > 2.0) missed += " resident memory grew by more than 2 MB;";
        if (late.nodes != early.nodes || late.timers != early.timers || late.commands != early.commands)
            missed += " the client holds more or less than after five minutes;";
        if (!missed.empty())
            state.SkipWithError(fmt::format("{} fights {}, rss {:.2f} -> {:.2f} MB, nodes {} -> {}, timers {} -> {}, "
                                            "commands {} -> {}",
                                            missed, fights, early.rssMB, late.rssMB, early.nodes, late.nodes,
                                            early.timers, late.timers, early.commands, late.commands)
                                    .c_str());
    }
    engine::setLogSink(std::move(previous));
}
BENCHMARK(BM_AnHourOfFights)->Iterations(1)->Unit(benchmark::kSecond);
