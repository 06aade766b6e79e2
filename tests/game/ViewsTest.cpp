// Builds every registered screen, dialog and alert headless: its layout
// loads and every widget its `create` looks up is there with the kind it
// expects, and so are the widgets of the rows and cells it builds. A failure
// names the view, the layout and the widget.
//
// Then shows each one where the game shows it, at the design height and on a
// taller screen, right after `create` and after a representative show, and
// checks that a player can read every text of it and reach every widget
// (tests/support/Legibility.h).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "src/AutoUpdate.h"
#include "src/ConfigData.h"
#include "src/UI/Alert/Loading.h"
#include "src/UI/Alert/Message.h"
#include "src/UI/Alert/YesNoOK.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BattleOffline.h"
#include "src/UI/BattleStatistics.h"
#include "src/UI/BattleUI.h"
#include "src/UI/ChooseJob.h"
#include "src/UI/Dialog/Buff.h"
#include "src/UI/Dialog/Guide.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/Dialog/InfoDialogDelay.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameLoading.h"
#include "src/UI/GameUI.h"
#include "src/UI/HelpText.h"
#include "src/UI/LoginUI.h"
#include "src/UI/MainBtn.h"
#include "src/UI/MainHeader.h"
#include "src/UI/Map.h"
#include "src/UI/Views.h"
#include "src/UI/ZOrder.h"
#include "src/User.h"
#include "tests/game/battle/BattleTestUtil.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Legibility.h"
#include "tests/support/TestClient.h"

using json = nlohmann::json;
using testing_support::InGame;
using testing_support::TestClient;
using testing_support::TestClientOptions;

namespace {

class EveryView : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryView, BuildsWithEveryWidgetItLooksUp) {
    TestClient tc{TestClientOptions{.start = false}};
    game::Client client(tc.engine(), TestClientOptions::defaultSettings());
    const game::ViewEntry* entry = game::findView(GetParam());
    ASSERT_TRUE(entry);
    std::unique_ptr<game::View> holder;
    game::View& view = game::viewOf(*entry, client, holder);
    EXPECT_EQ(view.viewName(), entry->name);
    EXPECT_EQ(view.layoutName(), entry->layout);
    try {
        view.create();
        view.checkRows();
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    EXPECT_TRUE(view.hasTree());
    view.releaseTree();
    EXPECT_FALSE(view.hasTree());
}

// A client with the view on its running scene, where the game puts it.
struct OnScreen {
    std::unique_ptr<InGame> game;       // in the game, or
    std::unique_ptr<TestClient> start;  // on the start-up scene
    std::unique_ptr<game::View> own;    // a view the registry made
    game::View* view = nullptr;

    TestClient& tc() { return game ? game->tc : *start; }
    game::Client& client() { return tc().client(); }
};

TestClientOptions at(float height) { return TestClientOptions{.winSize = {640, height}}; }

// A plain text of the alert layer.
game::RichElements alertRuns() { return {game::RTE("Spend 20 gems to buy one more challenge?", 25, {255, 255, 255})}; }

// How the game shows a view without arguments: by name through its manager,
// or in the place its owner gives it.
void showPlain(OnScreen& s, const game::ViewEntry& e, float height) {
    using game::ViewKind;
    if (e.kind == ViewKind::StartScreen) {
        s.start = std::make_unique<TestClient>(at(height));
        if (e.name == game::AutoUpdate::kName) {
            // After the splash, while the configuration is asked for.
            s.start->advance(1.1);
            s.view = &s.client().autoUpdate();
            return;
        }
        testing_support::toLogin(*s.start);
        s.client().dialogManager().closeAllDialog();
        s.view = &s.client().loginUI();
        if (e.name == game::ChooseJob::kName) {
            auto job = std::make_unique<game::ChooseJob>(s.client());
            s.view->root()->addChild(job->init(), game::zorder::kLoginOverlay);
            s.view = job.get();
            s.own = std::move(job);
        }
        return;
    }
    if (e.name == game::GameLoading::kName) {
        s.start = std::make_unique<TestClient>(at(height));
        testing_support::toLogin(*s.start);
        testing_support::signIn(*s.start);
        testing_support::queueEntryReplies(*s.start);
        s.start->server().hold("getEquip");
        s.client().gameUI().doEnterGame();
        s.start->frame();
        s.view = s.client().gameUI().gameLoadingUI();
        return;
    }
    s.game = std::make_unique<InGame>(at(height));
    game::GameUI& ui = s.client().gameUI();
    switch (e.kind) {
        case ViewKind::MainScreen:
            s.view = &ui.switchTo(e.name);
            break;
        case ViewKind::GameArea:
            ui.switchTo("mainUI");
            s.view = e.name == game::MainBtn::kName ? static_cast<game::View*>(ui.mainBtn()) : ui.mainHeader();
            break;
        case ViewKind::Panel:
            ui.switchTo("battleUI");
            s.tc().tap("btn_battle_statistics");
            s.view = s.client().battleUI().battleStatisticsUI.get();
            break;
        case ViewKind::Dialog:
            s.view = &s.client().dialogManager().showDialog(e.name);
            break;
        case ViewKind::Alert:
            s.view = nullptr;  // alerts are shown only with their arguments
            break;
        case ViewKind::StartScreen:
            break;
    }
}

// Representative shows: the views whose show takes arguments, and views whose
// content comes from data, filled as a player meets them. A view may have several.
using Show = std::function<game::View*(InGame&)>;
const std::map<std::string, std::vector<Show>, std::less<>>& representativeShows() {
    using game::RTE;
    static const std::map<std::string, std::vector<Show>, std::less<>> shows = {
        {"YesNoOK", {[](InGame& g) -> game::View* { return g.client().alertManager().yesno("Confirm", alertRuns()); }}},
        {"Loading", {[](InGame& g) -> game::View* { return g.client().alertManager().loading("Loading..."); }}},
        {"Message", {[](InGame& g) -> game::View* { return g.client().alertManager().message(true, alertRuns()); }}},
        {"InfoDialog", {[](InGame& g) -> game::View* {
             return &g.client().dialogManager().showDialog<game::InfoDialog>(
                 "Notice", game::RichElements{RTE("Welcome to the new season!"), RTE("Maintenance ends at noon.", 20)});
         }}},
        {"InfoDialogDelay", {[](InGame& g) -> game::View* {
             return &g.client().dialogManager().showDialog<game::InfoDialogDelay>(
                 "Sky Tower Sweep",
                 std::vector<game::RichElements>{{RTE("Sweep in progress, please be patient...\n")}});
         }}},
        {"InfoDialogBattleOffline", {[](InGame& g) -> game::View* {
             g.client().configData().loadCfgData();
             // A loot line of every grade, white included.
             const json report = {{"offlinetime", 7200},
                                  {"battletime", 200},
                                  {"win", 150},
                                  {"mapid", 1},
                                  {"oldlv", 10},
                                  {"newlv", 10},
                                  {"addexp", 900},
                                  {"addcoin", 1200},
                                  {"adds1", 30},
                                  {"dropequip", json::array({5, 4, 3, 2, 1})},
                                  {"sellequip", json::array({3, 0, 0, 0, 0})}};
             game::BattleOffline(g.client()).show(false, report, json::array(), "");
             return g.client().dialogManager().findDialog("InfoDialogBattleOffline");
         }}},
        {"HelpDialog", {[](InGame& g) -> game::View* {
             return &g.client().dialogManager().showDialog<game::HelpDialog>(game::HelpText::helpSkill());
         }}},
        {"Guide",
         {[](InGame& g) -> game::View* { return &g.client().dialogManager().showDialog<game::Guide>("boss"); }}},
        {"Buff", {[](InGame& g) -> game::View* {
             std::vector<game::BuffRecord> list;
             for (auto [name, icon] : {std::pair{"Double Exp", "res/buff/3.png"}, {"Gold Rush", "res/buff/4.png"}})
                 list.push_back(game::BuffRecord::from(
                     json{{"name", name}, {"bpvalue", 1}, {"bvalue", 500}, {"imgs", icon}, {"endts", 4e9}}));
             return &g.client().dialogManager().showDialog<game::Buff>(list);
         }}},
        {"MainBtn", {[](InGame& g) -> game::View* {
             game::MainBtn& bar = *g.client().gameUI().mainBtn();
             bar.setNewEquip(1);
             bar.setNewPartnerEquip(1);
             for (const char* topic : {"main", "melt", "skillupgradeBag", "skill", "partner", "battle"})
                 bar.setGuideIcon(topic);
             return &bar;
         }}},
        {"mapUI", {[](InGame& g) -> game::View* {
             g.client().configData().loadCfgData();
             g.client().user().umid = 3;
             g.tc.server().reply("getMapAllInfo", json::array({1, json::array({1})}));
             return &g.client().gameUI().switchTo("mapUI");
         }}},
        {"battleUI",
         {
             // A fight under way, its log past the pane's height.
             [](InGame& g) -> game::View* {
                 auto& battle = g.client().gameUI().switchTo<game::BattleUI>();
                 battle.BattleHandler(battletest::fightEnvelope(battletest::fightLog(30))[1]);
                 g.tc.advance(25);
                 return &battle;
             },
             // The chat in its place.
             [](InGame& g) -> game::View* {
                 auto& battle = g.client().gameUI().switchTo<game::BattleUI>();
                 g.tc.tap("btn_chat");
                 return &battle;
             },
         }},
    };
    return shows;
}

void expectLegibleAndReachable(OnScreen& s, const std::string& label) {
    s.tc().frame();
    ASSERT_TRUE(s.view && s.view->hasTree()) << label << ": not shown";
    const engine::Node& root = *s.view->root();
    for (const auto& f : testing_support::illegibleTexts(s.tc(), root, label)) ADD_FAILURE() << f;
    for (const auto& f : testing_support::unreachableWidgets(s.tc(), root, label)) ADD_FAILURE() << f;
    testing_support::picture(s.tc(), label);
}

TEST_P(EveryView, EveryTextReadsAndEveryWidgetIsReachableAtEveryHeight) {
    const game::ViewEntry* entry = game::findView(GetParam());
    ASSERT_TRUE(entry);
    for (float height : {960.0f, 1136.0f}) {
        const std::string label = fmt::format("{}-{}", entry->name, static_cast<int>(height));
        {
            OnScreen s;
            showPlain(s, *entry, height);
            if (s.view) expectLegibleAndReachable(s, label);
        }
        auto shows = representativeShows().find(entry->name);
        if (shows == representativeShows().end()) continue;
        for (std::size_t i = 0; i < shows->second.size(); ++i) {
            OnScreen s;
            s.game = std::make_unique<InGame>(at(height));
            s.view = shows->second[i](*s.game);
            s.tc().advance(0.1);
            expectLegibleAndReachable(s, fmt::format("{}-shown{}", label, i + 1));
        }
    }
}

std::vector<std::string> viewNames() {
    std::vector<std::string> out;
    for (const auto& e : game::registeredViews()) out.emplace_back(e.name);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Registered, EveryView, ::testing::ValuesIn(viewNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(ViewRegistry, NamesAreUnique) {
    std::set<std::string_view> names;
    for (const auto& e : game::registeredViews()) EXPECT_TRUE(names.insert(e.name).second) << e.name << " twice";
}

}  // namespace
