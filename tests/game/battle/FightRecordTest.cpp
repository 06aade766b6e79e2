// The fight record viewer: a whole fight printed at once with the replay's
// line builder, its header and result, and its one button (mail the record
// once after a friend fight, replay it otherwise).
#include "engine/ui/ImageView.h"
#include "src/ConfigData.h"
#include "src/UI/Dialog/PvfResult.h"
#include "src/UI/DialogManager.h"
#include "tests/game/battle/BattleTestUtil.h"

using namespace battletest;

namespace {

// Each test shows the viewer through the client's own dialog manager and reads back what the
// player would see. The log and turns builders are shared, so the names, ids and amounts expected
// in the tests all trace back to them.
struct FightRecord : BattleFixture {
    game::DialogManager& dm() { return g.client().dialogManager(); }
    // Null both when the dialog was never created and when it is merely hidden. lines()
    // dereferences the result unchecked, so make sure that the viewer is open before calling it.
    game::PvfResult* viewer() {
        auto* d = dm().findDialog<game::PvfResult>();
        return d && d->isShown() ? d : nullptr;
    }
    // The bar after each block keeps the block borders visible: the viewer's opening empty line
    // comes out as "\n|", and a missing or merged block changes the string.
    std::string lines() {
        std::string out;
        for (const auto& block : viewer()->richtextlist) out += plainText(block) + "|";
        return out;
    }
    std::string lastMessage() { return battletest::lastMessage(g); }
    // The order is fixed: the result first, then the two sides, then the turns. The first role of
    // each side is the one named in the header, here Aria at level 12 and Borin at level 15.
    static json log(long long result, json turns) {
        return json::array({result,
                            {{role("Aria", 100, 50, {{"lv", 12}}), role("Pip", 80)},
                             {role("Borin", 300, 0, {{"lv", 15}, {"job", 3}}), role("Imp", 50)}},
                            turns,
                            0,
                            0,
                            json::array(),
                            0,
                            0});
    }
    // One turn: a skill with two buff changes, an entry without actions, a
    // partner's heal, ids naming nobody, a daze; the second turn one hit.
    static json turns() {
        // In the ids the first digit picks the side and the second the place on it: 10 is Aria, 11
        // Pip, 20 Borin, 21 Imp, while 23 and 29 name nobody and print no line. "1,10,5,20,2,40"
        // reads as Aria using skill 5 on Borin, critical, for 40. The bracketed turn number comes
        // from the position of the turn, not from the first field: the daze starts with 2 and
        // still prints under [1].
        return json::array(
            {json::array({json{{"log", {"1,10,5,20,2,40", "1001,10,7,1,0,0", "1001,10,8,1,0,0"}}},
                          json{{"log", json::array()}}, json{{"log", {"1,11,1,10,4,9"}}},
                          json{{"log", {"1,23,1,10,1,5", "1,10,1,29,1,5"}}}, json{{"log", {"2,21,1,21,6,0"}}}}),
             json::array({json{{"log", {"1,20,1,10,1,7"}}}})});
    }
};

TEST_F(FightRecord, PrintsHeaderResultAndEveryLineOfAWinALossAndATimeOut) {
    // Skill 5 is the one in the first action, so this name has to appear in the first printed
    // line.
    g.client().configData().cfg_skill[5].sname = "Fireball";
    const std::string body =
        "\n|[1]Aria uses Fireball  to Borin and deals 40 damage (Critical)\n|"
        "[1]Pip uses Normal Attack to Aria and restores9 HP\n|[1]Imp is dazed, skip.\n|"
        "[2]Borin uses Normal Attack to Aria and deals 7 damage\n|";
    struct Case {
        long long result;
        std::string resultLine, end, badge1, badge2;
    };
    // Result 1 is a win for the first side. Both 0 and 3 give the result line and the winner's
    // badge to the second side; 3 differs from 0 only in its end line.
    const Case cases[] = {
        {1, "Aria in Practice Fight win", "AriaVictory\n\n|", "img_301", "img_302"},
        {0, "Borin in Practice Fight win", "BorinVictory\n\n|", "img_302", "img_301"},
        {3, "Borin in Practice Fight win", "Time is up!\n\n|", "img_302", "img_301"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // No case closes the dialog first, so the exact match on lines() also proves that a new
        // showing drops the blocks of the previous one.
        dm().showDialog<game::PvfResult>(json{{"log", log(c.result, turns())}});
        ASSERT_TRUE(viewer());
        EXPECT_EQ(g.tc.text("lbl_lvname_1"), "Lv.12 Aria");
        EXPECT_EQ(g.tc.text("lbl_lvname_2"), "Lv.15 Borin");
        EXPECT_EQ(g.tc.text("lbl_result"), c.resultLine);
        EXPECT_NE(viewer()->ui.image("img_state_1")->getTexturePath().find(c.badge1), std::string::npos);
        EXPECT_NE(viewer()->ui.image("img_state_2")->getTexturePath().find(c.badge2), std::string::npos);
        EXPECT_EQ(lines(), body + c.end);
        EXPECT_EQ(g.tc.text("btn_mail"), "Replay");
    }
    // A log without turns: the opening empty line and the end line.
    dm().showDialog<game::PvfResult>(json{{"log", log(1, json::array())}});
    EXPECT_EQ(lines(), "\n|AriaVictory\n\n|");
    // Garbage reads as a lost fight without fighters: no lines, no crash.
    dm().showDialog<game::PvfResult>(json{{"log", "junk"}});
    EXPECT_EQ(lines(), "\n|Victory\n\n|");
    EXPECT_EQ(g.tc.text("lbl_result"), " in Practice Fight win");
}

TEST_F(FightRecord, AFriendFightEndsInTheViewerWhichMailsTheRecordOnceAShowing) {
    b->addPkFriend(json{{"uid", 77}, {"uname", "Borin"}}, 0);
    // The logid 501 and the friend's uid 77 are the two values that the mail request must carry at
    // the end of this test.
    g.tc.server().reply("pvpFriend", json{1, {1, {{"type", "pvf"}, {"log", log(1, turns())}, {"logid", 501}}}});
    b->startNextBattle();
    settle();
    // The record has two turns, so six ticks leave some room; the loop stops as soon as the viewer
    // opens.
    for (int i = 0; i < 6 && !viewer(); ++i) tick();
    ASSERT_TRUE(viewer()) << "the end of a friend fight opens the viewer";
    EXPECT_EQ(g.tc.text("btn_mail"), "Send");

    // Replies are used in the order queued: the first send is refused, the second accepted. A
    // refusal must not use up the single mail of this showing.
    g.tc.server().reply("mailToFriendBattleLog", json{1, {0, "Mailbox full"}});
    g.tc.server().reply("mailToFriendBattleLog", json{1, {1}});
    g.tc.tap("btn_mail");
    EXPECT_EQ(testing_support::alertTitle(g.tc), "Confirm to send");
    EXPECT_EQ(testing_support::alertText(g.tc), "Send the battle record to your friend or not?");
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(lastMessage(), "Mailbox full");

    g.tc.tap("btn_mail");
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(lastMessage(), "Sent");
    g.tc.tap("btn_mail");
    settle();
    EXPECT_FALSE(testing_support::alertText(g.tc)) << "no second confirmation";
    const auto mails = g.tc.server().received("mailToFriendBattleLog");
    ASSERT_EQ(mails.size(), 2u) << "the refused one and the one that went";
    EXPECT_EQ(mails[1].param, json::array({77, 501}));

    // The next showing may mail again.
    dm().showDialog<game::PvfResult>(json{{"log", log(1, turns())}, {"logid", 502}}, 77LL);
    EXPECT_EQ(viewer()->num, 0);
}

TEST_F(FightRecord, AFetchedRecordOpensWithReplayWhichQueuesItAndClosesEveryDialog) {
    g.tc.server().reply("getFriendBattleLog", json{1, {0, "Record expired"}});
    // The log stands here directly as the payload, without an object around it that could hold a
    // logid.
    g.tc.server().reply("getFriendBattleLog", json{1, {1, log(0, turns())}});
    game::PvfResult::getFriendBattleLog(g.client(), 12);
    settle();
    EXPECT_FALSE(viewer());
    EXPECT_EQ(lastMessage(), "Record expired");

    game::PvfResult::getFriendBattleLog(g.client(), 13);
    settle();
    ASSERT_TRUE(viewer());
    EXPECT_EQ(g.tc.server().received("getFriendBattleLog").back().param, json::array({13}));
    EXPECT_EQ(g.tc.text("btn_mail"), "Replay") << "a mailed record has no logid to send";
    // Leaving for another screen first makes the later battleUI check prove that the Replay tap
    // did the switching.
    g.client().gameUI().switchTo("mainUI");
    g.tc.tap("btn_mail");
    EXPECT_TRUE(dm().getVisibleDialogs().empty());
    EXPECT_EQ(g.client().gameUI().getCurUIName(), "battleUI");
    ASSERT_TRUE(b->nextUserBattle);
    EXPECT_EQ(b->nextUserBattle->type, "record");
    // No fight reply is queued and nothing settles before the state check, because the record
    // already holds the whole fight.
    b->startNextBattle();
    EXPECT_EQ(b->battleState, "playing");
    for (int i = 0; i < 8; ++i) tick();
    EXPECT_NE(logText().find("BorinVictory"), std::string::npos);
}

}  // namespace
