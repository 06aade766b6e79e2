// From the login screen to a signed-in player with the server clock taken,
// through each kind of account, and into the game's screens and fights and
// out again, as a player drives them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/ChatConnection.h"
#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/Functions.h"
#include "src/Main.h"
#include "src/Model/ChatPacket.h"
#include "src/Settings.h"
#include "src/UI/BagUI.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Chat.h"
#include "src/UI/Dialog/BagSelect.h"
#include "src/UI/Dialog/CustomerQuestion.h"
#include "src/UI/Dialog/EquipDetail.h"
#include "src/UI/Dialog/Guide.h"
#include "src/UI/Dialog/InfoDialogBattleOffline.h"
#include "src/UI/Dialog/PvpRank.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/LoginUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/PartnerUI.h"
#include "src/UI/RankingUI.h"
#include "src/UI/SkillUI.h"
#include "src/UI/SkyTower.h"
#include "src/User.h"
#include "tests/e2e/LiveGame.h"
#include "tests/support/Fixtures.h"

namespace {

using namespace e2e;
using json = nlohmann::json;

class SignInEndToEnd : public LiveGame {};

TEST_F(SignInEndToEnd, AnAccountOfOneCharacterSignsInAndTakesTheServerClock) {
    start("solo");
    pressLogin();
    expectSignedIn(100001);
    auto accounts = received("loginAccount");
    ASSERT_EQ(accounts.size(), 2u) << "the account dialog's and the login button's";
    EXPECT_EQ(accounts[1]["param"], json::array({"local", "solo", "***"}));
    EXPECT_EQ(accounts[1]["cmd"], "g");
    EXPECT_EQ(client_->user().uname, "Tester");
}

TEST_F(SignInEndToEnd, AnAccountOfSeveralCharactersChoosesOne) {
    start("party");
    pressLogin();
    ASSERT_TRUE(runUntil([&] { return find("Image_under3") != nullptr; })) << logText();
    EXPECT_FALSE(find("Image_under4"));
    tap("btn_accounts2");
    expectSignedIn(200002);
    EXPECT_EQ(client_->user().uname, "Wren");
    // The main page shows her gold and level as the server sent them.
    auto shown = [&](const char* name) {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(find(name));
        return label ? label->getString() : std::string("(not shown)");
    };
    EXPECT_EQ(shown("lbm_coin"), "18000");
    EXPECT_EQ(shown("lbl_lv"), "Level: 18");
    EXPECT_EQ(shown("lbl_username"), "Wren");
}

TEST_F(SignInEndToEnd, ANewAccountCreatesItsCharacter) {
    start("newbie");
    pressLogin();
    ASSERT_TRUE(runUntil([&] { return find("sv_report") != nullptr; })) << logText();
    tap("btn_close");
    tap("btn_rand");
    ASSERT_TRUE(runUntil([&] {
        auto box = std::dynamic_pointer_cast<engine::ui::EditBox>(find("box_name"));
        return box && !box->getText().empty();
    })) << logText();
    tap("btn_03");
    tap("btn_start");
    expectSignedIn(300001);
    auto created = received("setUinfo");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["param"][0], 3);
    EXPECT_EQ(created[0]["param"][2], 1);
    EXPECT_EQ(client_->user().ujob, 3);
}

// The recorded fights answer in turn: the offline report (a 5-second rest),
// a win of 16 actions, then a loss of 4. On the real clock (one action a
// second) the two replays end some 30 seconds after the entry.
TEST_F(SignInEndToEnd, TheHeroFightsTwoFightsAndTheGameIsLeftWithReload) {
    start("solo");
    pressLogin();
    expectSignedIn(100001);
    auto* battle = client_->gameUI().findScreen<game::BattleUI>();
    ASSERT_NE(battle, nullptr);

    // Counts the replays ended: each passes from "playing" to its rest.
    int replaysEnded = 0;
    size_t mostLogLines = 0;
    std::string last = battle->battleState;
    auto watch = [&] {
        const std::string& now = battle->battleState;
        if (now == "playing") mostLogLines = std::max(mostLogLines, battle->richtextlist.size());
        if (last == "playing" && now == "rest") ++replaysEnded;
        last = now;
        return replaysEnded >= 2;
    };
    ASSERT_TRUE(runUntil(watch, 45s)) << "replays ended: " << replaysEnded << "\n" << logText();
    EXPECT_GE(received("pve").size(), 3u) << "the report's request and the two fights'";
    for (const auto& r : received("pve")) EXPECT_EQ(r["uid"], 100001);
    EXPECT_GE(mostLogLines, 2u) << "the log pane shows the fight's lines";
    auto* report = client_->dialogManager().findDialog<game::InfoDialogBattleOffline>();
    ASSERT_NE(report, nullptr) << "the first answer is the report of the time away";
    EXPECT_TRUE(report->isShown());
    EXPECT_NE(testing_support::plainText(report->report).find("Offline Time: 1H 2M 5S"), std::string::npos);

    int loginScreens = 0;
    for (const auto& l : log_) loginScreens += l.find("login screen entered") != std::string::npos;
    client_->gameUI().mainUIExitGame();
    ASSERT_TRUE(runUntil([&] { return find("btn_yes") != nullptr; })) << logText();
    tap("btn_yes");
    ASSERT_TRUE(runUntil([&] {
        int n = 0;
        for (const auto& l : log_) n += l.find("login screen entered") != std::string::npos;
        return n > loginScreens;
    })) << logText();
    EXPECT_EQ(received("logout").size(), 1u);
    EXPECT_EQ(client_->gameUI().findScreen<game::BattleUI>(), nullptr);
    EXPECT_EQ(client_->user().uid, 0);
    // The loop is gone with the game: no further fight is asked for.
    auto fights = received("pve").size();
    runUntil([] { return false; }, 1500ms);
    EXPECT_EQ(received("pve").size(), fights);
}

// The arena's recorded list and fight: an attack from the arena screen queues
// the fight, the loop asks for it when its rest ends, replays it, and the
// arena reloads its list.
TEST_F(SignInEndToEnd, AnArenaFightQueuedFromTheArenaIsRequestedAndReplayed) {
    start("solo");
    pressLogin();
    expectSignedIn(100001);
    // Once the loading view is gone, the entry's events board and the offline
    // report are closed, as a player would.
    ASSERT_TRUE(runUntil([&] {
        return client_->dialogManager().findDialog<game::InfoDialogBattleOffline>() != nullptr && !find("game_loading");
    })) << logText();
    client_->dialogManager().closeAllDialog();
    client_->gameUI().switchTo("pvpUI");
    ASSERT_TRUE(runUntil([&] { return find("btn_attack") != nullptr && received("getpvp").size() == 1; })) << logText();
    tap("btn_attack");
    auto* battle = client_->gameUI().findScreen<game::BattleUI>();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(client_->gameUI().getCurUIName(), "battleUI");
    ASSERT_TRUE(battle->nextUserBattle);
    EXPECT_EQ(battle->nextUserBattle->type, "pvp");

    ASSERT_TRUE(runUntil([&] { return received("getpvp").size() == 2; }, 45s)) << logText();
    auto fights = received("pvp");
    ASSERT_EQ(fights.size(), 1u);
    EXPECT_EQ(fights[0]["param"], json::array({100003})) << "the last row's opponent";
    std::string pane;
    for (const auto& block : battle->richtextlist) pane += "|" + testing_support::plainText(block);
    EXPECT_NE(pane.find("|Victory\n"), std::string::npos) << "the replay ran to its end: " << pane;
}

// From the tower screen, opened as the main page does, the fight button
// queues the shown floor; the loop asks for `pvt` after its current rest and
// replays it, and the battle end reads the tower's state again.
TEST_F(SignInEndToEnd, ATowerFightQueuedFromTheTowerScreenIsFoughtAndReplayed) {
    start("solo");
    pressLogin();
    expectSignedIn(100001);
    // The loading view goes and the events board the entry opens is closed.
    ASSERT_TRUE(runUntil([&] { return find("game_loading") == nullptr; })) << logText();
    client_->dialogManager().closeAllDialog();
    auto& tower = client_->gameUI().switchTo<game::SkyTower>(json::array({1, 1, ""}));
    ASSERT_TRUE(runUntil([&] { return tower.myinfo.has_value(); })) << logText();
    EXPECT_EQ(tower.tid, 1005);
    tap("btn_began");
    EXPECT_EQ(client_->gameUI().getCurUIName(), "battleUI");

    auto* battle = client_->gameUI().findScreen<game::BattleUI>();
    ASSERT_NE(battle, nullptr);
    bool played = false;
    ASSERT_TRUE(runUntil(
        [&] {
            if (battle->fight.type == "pvt" && battle->battleState == "playing") played = true;
            return played && battle->battleState == "rest";
        },
        40s))
        << logText();
    auto fights = received("pvt");
    ASSERT_EQ(fights.size(), 1u);
    EXPECT_EQ(fights[0]["param"], json::array({1005}));
    ASSERT_TRUE(runUntil([&] { return tower.checkIsOver(1005); })) << "the state read again after the fight";
    EXPECT_EQ(received("getMyPvtInfo").size(), 2u);
}

// From the main page a player reads a board's top 20, turns the music off and
// cancels, writes a ticket, and taps a gem pack, which the local channel
// cannot pay.
TEST_F(SignInEndToEnd, FromTheMainPageAPlayerReadsABoardSetsSoundWritesATicketAndTapsAPack) {
    enter("solo", 100001);

    tap("btn_rank");
    auto* ranking = client_->gameUI().findScreen<game::RankingUI>();
    ASSERT_NE(ranking, nullptr);
    ASSERT_TRUE(runUntil([&] { return ranking->ui.listView("scv_rank")->getItems().size() == 7; })) << logText();
    // The first board's button: power.
    tapAt(game::UiDelegate(ranking->ui.listView("scv_rank")->getItems()[0]).button("btn_type"));
    auto* board = client_->dialogManager().findDialog<game::PvpRank>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(runUntil([&] { return board->ui.listView("pvp_rank_list")->getItems().size() == 10; })) << logText();
    EXPECT_EQ(received("TopZhanLi").size(), 1u);
    EXPECT_EQ(board->ui.label("lb_rank")->getString(), "My Rank: 14");
    tap("btn_close");
    client_->gameUI().switchTo("mainUI");

    tap("btn_more");
    tap("btn_tool");
    tap("row_sound1");
    EXPECT_EQ(engine_->store().getStringForKey("music"), "0");
    tap("btn_cancel");
    EXPECT_EQ(engine_->store().getStringForKey("music"), "1");

    ASSERT_TRUE(runUntil([&] { return received("checkServiceOpen").size() == 1; })) << logText();
    tap("btn_idea");
    auto* tickets = client_->dialogManager().findDialog<game::CustomerQuestion>();
    ASSERT_NE(tickets, nullptr) << "the ticket service is open";
    ASSERT_TRUE(runUntil([&] { return tickets->ui.listView("qst_list")->getItems().size() == 3; })) << logText();
    auto box = std::dynamic_pointer_cast<engine::ui::EditBox>(find("edit_question"));
    ASSERT_TRUE(box);
    box->attachWithIME();
    engine::ui::ime::insertText("Where is the Sky Tower?");
    engine::ui::ime::detach();
    tap("btn_cmt");
    ASSERT_TRUE(runUntil([&] { return received("submitIssue").size() == 1; })) << logText();
    EXPECT_EQ(received("submitIssue")[0]["param"], json::array({"local", "Where is the Sky Tower?"}));
    tap("btn_return");
    client_->dialogManager().closeAllDialog();

    tap("btn_pay");
    tap("btn_buy");
    ASSERT_TRUE(runUntil([&] { return received("getTradeCodeNew").size() == 1; })) << logText();
    EXPECT_EQ(received("getTradeCodeNew")[0]["param"], json::array({"local", 1, 10, 100})) << "the last pack";
    ASSERT_TRUE(runUntil([&] {
        for (const auto& t : client_->messageManager().messageList())
            if (testing_support::plainText(t) == "Unable to pay in Local type servers.") return true;
        return false;
    })) << logText();
}

// From the bottom bar's equipment button a worn gear's detail takes it off:
// the server receives the slot emptied, and the gear lies in the bag again.
TEST_F(SignInEndToEnd, AWornGearIsTakenOffFromItsDetail) {
    enter("solo", 100001);
    const long long inBag = client_->bagUI().bagNum;

    tap("btn_equip");
    EXPECT_EQ(client_->gameUI().getCurUIName(), "equipUI");
    tap("equip_3");
    auto* detail = client_->dialogManager().findDialog<game::EquipDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->equip.eid, 9002);
    tap("btn_sell");
    ASSERT_TRUE(runUntil([&] { return client_->user().userEquip[3] == 0; })) << logText();
    auto sent = received("setEquip");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["param"], json::array({0, 3}));
    EXPECT_EQ(client_->user().userEquips.at(9002).euser, 0);
    EXPECT_EQ(client_->bagUI().bagNum, inBag + 1);
}

// Sable's belt slot is empty: its picker lists the unworn belts, refuses the one
// far above her level and wears the other, which leaves the bag.
TEST_F(SignInEndToEnd, AGearIsWornIntoAnEmptySlotThroughThePicker) {
    enter("veteran", 400001);
    ASSERT_EQ(client_->user().userEquip[6], 0);
    const long long inBag = client_->bagUI().bagNum;

    tap("btn_equip");
    tap("equip_6");
    auto* picker = client_->dialogManager().findDialog<game::BagSelect>();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->equipsList.size(), 2u);
    // The row's own wear button, found in the listed row of that gear.
    auto wearButton = [&](long long eid) -> engine::NodePtr {
        const auto& list = picker->equipsList;
        auto at = std::find(list.begin(), list.end(), eid);
        if (at == list.end()) return nullptr;
        auto row = picker->ui.listView("equip_list")->getItems().at(static_cast<size_t>(at - list.begin()));
        engine::NodePtr found;
        std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
            for (const auto& c : n->getChildren()) {
                if (!found && c->getName() == "btn_sell") found = c;
                walk(c);
            }
        };
        walk(row);
        return found;
    };

    auto tooHigh = wearButton(9015);  // a level 120 belt
    ASSERT_NE(tooHigh, nullptr);
    tapAt(tooHigh);
    EXPECT_TRUE(received("setEquip").empty());
    EXPECT_TRUE(picker->isShown()) << "a refusal keeps the picker";

    auto belt = wearButton(9010);
    ASSERT_NE(belt, nullptr);
    tapAt(belt);
    ASSERT_TRUE(runUntil([&] { return client_->user().userEquip[6] == 9010; })) << logText();
    auto sent = received("setEquip");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["param"], json::array({9010, 6}));
    EXPECT_EQ(client_->user().userEquips.at(9010).euser, 1);
    EXPECT_EQ(client_->bagUI().bagNum, inBag - 1);
    EXPECT_FALSE(picker->isShown());
}

// A player of level 50 opens the heroes from the bottom bar, picks the hero of
// the second slot and sends it to battle.
TEST_F(SignInEndToEnd, FromTheBottomBarAPlayerSendsAHeroToBattle) {
    enter("veteran", 400001);

    tap("btn_hire");
    ASSERT_EQ(client_->gameUI().getCurUIName(), "partnerUI");
    auto* heroes = client_->gameUI().findScreen<game::PartnerUI>();
    ASSERT_NE(heroes, nullptr);
    ASSERT_TRUE(runUntil([&] { return heroes->partnerlist.size() == 3; })) << logText();
    tap("btn_hero_2");
    EXPECT_EQ(heroes->ui.label("lbl_name")->getString(), "Lv. 50 Borin[Warrior]");
    tap("btn_rest");
    ASSERT_TRUE(runUntil([&] { return client_->user().partnerid == 1002; })) << logText();
    auto sent = received("setPartner");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["param"], json::array({1002, 1}));
    EXPECT_EQ(heroes->ui.button("btn_rest")->getTitleText(), "Battling");
}

// Brand's PvE skills fire 103, 101, 102: moving the second one up sends the
// whole list in its new order, which the server takes.
TEST_F(SignInEndToEnd, ASkillMovedUpOnTheSkillScreenSendsTheWholeList) {
    start("party");
    pressLogin();
    ASSERT_TRUE(runUntil([&] { return find("Image_under3") != nullptr; })) << logText();
    tap("btn_accounts1");
    expectSignedIn(200001);
    ASSERT_TRUE(runUntil([&] { return find("game_loading") == nullptr; })) << logText();
    client_->dialogManager().closeAllDialog();
    EXPECT_EQ(client_->user().userSkill, (std::vector<long long>{103, 101, 102}));

    tap("btn_skill");
    auto* skills = client_->gameUI().findScreen<game::SkillUI>();
    ASSERT_NE(skills, nullptr);
    auto list = skills->ui.listView("skill_list");
    ASSERT_TRUE(runUntil([&] { return received("getUserAllSkill").size() == 1; })) << logText();
    // Brand has not seen the skill tutorial yet: it opens over the screen first.
    ASSERT_TRUE(runUntil([&] { 
        auto* guide = client_->dialogManager().findDialog<game::Guide>();
        return guide && guide->isShown();
    })) << logText();
    tap("btn_close");
    ASSERT_EQ(list->getItems().size(), 4u) << "three slots at Lv34 and the fourth's lock";
    tapAt(game::UiDelegate(list->getItems()[1]).button("btn_order"));
    ASSERT_TRUE(runUntil([&] { return received("setSkill").size() == 1; })) << logText();
    EXPECT_EQ(received("setSkill")[0]["param"], json::array({"101,103,102"}));
    // A second for the reply to land: the list the server took is the one shown.
    runUntil([] { return false; }, 1s);
    EXPECT_EQ(client_->user().userSkill, (std::vector<long long>{101, 103, 102}));
    EXPECT_EQ(game::UiDelegate(list->getItems()[0]).label("txt_name")->getString(),
              client_->configData().cfg_skill.at(101).sname);
}

// Another player on the chat: signs in as `uid` on a connection of its own.
class OtherPlayer : public game::ChatListener {
public:
    OtherPlayer(game::Client& client, const std::string& address, std::int32_t uid) : client_(client), uid_(uid) {
        connection = std::make_unique<game::ChatConnection>(client, address, *this);
        connection->start();
    }
    void onConnected() override {
        connection->sendData(game::ChatAuthPacket{uid_, client_.settings().chatProtocolConstant, 0}.payload());
    }
    void onClosed() override {}
    void onDropped() override {}
    void onConnectFailure() override {}
    void onAuth(const game::ChatAuthReply&) override { signedIn = true; }
    void onChat1022(const game::ChatLine&) override {}
    void onChat1023(const game::ChatColouredLine&) override {}
    void onChat1024(const game::ChatBroadcast&) override {}
    void onChat1025(const game::ChatVoiceLine&) override {}

    bool signedIn = false;
    std::unique_ptr<game::ChatConnection> connection;

private:
    game::Client& client_;
    std::int32_t uid_;
};

TEST_F(SignInEndToEnd, TheChatPanelSaysALineHearsAnotherPlayerAndABroadcastAndSurvivesADrop) {
    enter("solo", 100001);
    client_->gameUI().switchTo<game::BattleUI>();
    tap("btn_chat");
    auto& chat = *client_->battleUI().chatUI;
    auto lines = [&] {
        std::vector<std::string> out;
        for (const auto& l : chat.worldChatRTS->richtextlist) out.push_back(testing_support::plainText(l));
        return out;
    };
    auto shows = [&](const std::string& fragment) {
        for (const auto& l : lines())
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(runUntil([&] { return chat.connected && shows("Anyone farming map 3 tonight?"); })) << logText();

    const std::string typed = "a&b=c \"q\" \xE6\x97\xA5\xE6\x9C\xAC";
    chat.editBox->setText(typed);
    {
        // Straight on the send button: the player's finger, whatever the layout puts over it.
        auto send = client_->battleUI().ui.button("btn_do_send");
        engine::ui::Touch t;
        const engine::Size s = send->getContentSize();
        t.location = t.previousLocation = t.startLocation = send->convertToWorldSpace({s.width / 2, s.height / 2});
        ASSERT_TRUE(send->onTouchBegan(t));
        send->onTouchEnded(t);
    }
    ASSERT_TRUE(runUntil([&] { return shows("Tester: a&b=c q \xE6\x97\xA5\xE6\x9C\xAC"); })) << logText();
    EXPECT_EQ(chat.editBox->getText(), "");

    const std::string address = client_->user().server.chatserver;
    OtherPlayer wren(*client_, address, 200002);
    ASSERT_TRUE(runUntil([&] { return wren.signedIn; })) << logText();
    wren.connection->sendData(game::ChatTextPacket{200002, "Hello from Wren"}.payload());
    ASSERT_TRUE(runUntil([&] { return shows("Wren: Hello from Wren"); })) << logText();
    EXPECT_EQ(chat.recentUids.front(), "200002");

    const auto before = lines().size();
    server_->signal(SIGUSR2);
    ASSERT_TRUE(runUntil([&] { return lines().size() > before; })) << logText();
    EXPECT_FALSE(client_->messageManager().systemBroadcastList().empty());

    server_->signal(SIGUSR1);
    ASSERT_TRUE(runUntil([&] { return !chat.connected; })) << logText();
    EXPECT_TRUE(shows("Network error, trying to reconnect\xE2\x80\xA6"));
    ASSERT_TRUE(runUntil([&] { return chat.connected; }, 10s)) << logText();
    wren.connection.reset();
}

}  // namespace
