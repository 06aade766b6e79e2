// The More menu, the settings and the customer-service tickets as the player
// uses them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/net/UrlEncode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Platform.h"
#include "src/UI/Dialog/CustomerQuestion.h"
#include "src/UI/Dialog/MoreDetail.h"
#include "src/UI/Dialog/SoundInfo.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"
#include "tests/support/Fixtures.h"

using namespace testing_support;

namespace {

struct Settings : ::testing::Test {
    Settings() {
        auto& store = g.tc.store();
        store.setStringForKey("music", "1");
        store.setStringForKey("effect", "1");
        // Despite the key's name, "1" here goes with chat being on: the box is unticked, and
        // ticking it and saving writes "0". The values have to be stored before the dialog opens,
        // because its boxes show them from the start.
        store.setStringForKey("disableChat", "1");
        dialog = &g.tc.client().dialogManager().showDialog<game::SoundInfo>();
    }
    // The rows each have a child called "checkbox", so the search has to start from the row's own
    // layout.
    bool ticked(const char* row) { return game::UiDelegate(dialog->ui.layout(row)).checkBox("checkbox")->isSelected(); }
    std::string stored(const char* key) { return g.tc.store().getStringForKey(key); }

    InGame g;
    // Not owned: the dialog manager hands out a reference, and the fixture keeps only its address.
    game::SoundInfo* dialog = nullptr;
};

TEST_F(Settings, MusicOffThenCancelTurnsItBackOnAndStoresItAgain) {
    EXPECT_TRUE(ticked("row_sound1"));
    EXPECT_FALSE(ticked("row_chat")) << "chat on shows an empty box";
    g.tc.audio().clear();
    g.tc.tap("row_sound1");
    EXPECT_FALSE(ticked("row_sound1"));
    // Sound rows act on the tap itself. The store and the running configuration change before Save
    // or Cancel is pressed, so Cancel has to undo the change and not merely drop it.
    EXPECT_EQ(stored("music"), "0");
    EXPECT_EQ(g.tc.client().gameUI().configure.music, 0);
    g.tc.tap("row_sound2");
    EXPECT_EQ(stored("effect"), "0");

    // Cleared again so that the search below sees only what Cancel makes the audio do, not the
    // calls caused by the two taps.
    g.tc.audio().clear();
    g.tc.tap("btn_cancel");
    EXPECT_EQ(stored("music"), "1");
    EXPECT_EQ(stored("effect"), "1");
    EXPECT_EQ(g.tc.client().gameUI().configure.music, 1);
    bool looped = false;
    // One single call must match in operation, path and loop flag. Music that is started without
    // looping does not count.
    for (const auto& c : g.tc.audio().calls())
        looped |= c.op == "playBackgroundMusic" && c.path == "res/sound/bg2.mp3" && c.flag;
    EXPECT_TRUE(looped);
    // The dialog counts as closed either when it has no widget tree or when its root hangs on no
    // parent. The tree is checked first, so the root is asked for only when there is one.
    EXPECT_FALSE(dialog->hasTree() && dialog->root()->getParent()) << "closed";
}

TEST_F(Settings, TheChatChoiceIsStoredOnlyBySaveAndOnlyWhenItChanged) {
    // Two taps bring the box back to where it started, so Save finds no change and the stored
    // value stays "1".
    g.tc.tap("row_chat");
    g.tc.tap("row_chat");
    g.tc.tap("btn_save");
    EXPECT_EQ(stored("disableChat"), "1");

    // Save closed the dialog, so it is shown again. The checks that follow read it through the
    // pointer taken in the constructor and so rely on the manager returning the same object.
    g.tc.client().dialogManager().showDialog<game::SoundInfo>();
    g.tc.tap("row_chat");
    EXPECT_TRUE(ticked("row_chat"));
    EXPECT_EQ(stored("disableChat"), "1") << "nothing before Save";
    g.tc.tap("btn_save");
    EXPECT_EQ(stored("disableChat"), "0");
}

struct More : ::testing::Test {
    // Can also be called while the menu is up: tests use it then to get at the menu in show.
    game::MoreDetail& open() { return g.tc.client().dialogManager().showDialog<game::MoreDetail>(); }
    InGame g;
};

TEST_F(More, FeedbackGoesToTheTicketsOnlyWhenTheServiceIsOpenAndNeverOnPp) {
    struct Case {
        const char* channel;
        json serviceReply;
        bool tickets;
    };
    // In the service's reply the first number tells success and the second whether the service is
    // open, so {1, 0} is a good answer saying closed and {0, "no"} a refusal. The last row has an
    // open service and still no tickets, because the channel alone rules them out.
    const Case cases[] = {
        {"local", json::array({1, 1}), true},
        {"local", json::array({1, 0}), false},
        {"local", json::array({0, "no"}), false},
        {"pp", json::array({1, 1}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel + c.serviceReply.dump());
        // Each case gets a client of its own, so neither the answer nor the dialogs of an earlier
        // case can decide this one.
        InGame t;
        // Has to be set before the menu opens, since the menu sends the channel as the parameter
        // of its service check.
        t.tc.client().platform().platformType = c.channel;
        t.tc.server().reply("checkServiceOpen", json::array({1, c.serviceReply}));
        t.tc.server().reply("getServiceInfo", json::array({1, json::array({1, json::object()})}));
        t.tc.server().reply("getMyIssuesInfo", json::array({1, json::array({1, json::array()})}));
        t.tc.client().dialogManager().showDialog<game::MoreDetail>();
        // Lets the reply to the service check arrive. The feedback button chooses its target by
        // that answer, so the tap has to come after it.
        t.tc.frame();
        EXPECT_EQ(t.tc.server().received("checkServiceOpen").back().param, json::array({c.channel}));
        t.tc.tap("btn_idea");
        t.tc.frame();
        EXPECT_EQ(t.tc.client().dialogManager().findDialog<game::CustomerQuestion>() != nullptr, c.tickets);
    }
}

TEST_F(More, TheFeedbackPageCarriesThePlayersIdsIntact) {
    auto& user = g.tc.client().user();
    // The name holds characters that have a meaning in a query. Left unencoded, the "&" would cut
    // it off after "Ann " and begin a new parameter.
    user.uname = "Ann & Bo=1 ?";
    user.vip = 3;
    user.server.index = 7;
    const std::string url = open().feedbackUrl();
    ASSERT_EQ(url.rfind("http://support.test/ticket?", 0), 0u) << url;
    std::map<std::string, std::string> query;
    // The prefix asserted above guarantees a "?" in the address. Without one, find would return
    // npos, and adding one would wrap to 0 and parse the whole address as a query.
    for (auto& [k, v] : engine::parseFormBody(url.substr(url.find('?') + 1))) query[k] = v;
    EXPECT_EQ(query["appname"], "Varnhold");
    EXPECT_EQ(query["platform"], "Android");
    EXPECT_EQ(query["serverid"], "7");
    EXPECT_EQ(query["userid"], "42");
    EXPECT_EQ(query["username"], "Ann & Bo=1 ?");
    EXPECT_EQ(query["vip"], "3");
}

TEST_F(More, ThePlatformWordFollowsTheChannelAndTheSystem) {
    auto& client = g.tc.client();
    struct Case {
        const char* channel;
        engine::TargetPlatform system;
        const char* word;
    };
    // Neither channel nor system decides alone: qh360 gives its own word on an iPad but plain
    // "Android" on Android. Linux, the system of the test client, also counts as Android.
    const Case cases[] = {{"zolmios", engine::TargetPlatform::IPhone, "IOS"},
                          {"qh360", engine::TargetPlatform::IPad, "Prison Break"},
                          {"qh360", engine::TargetPlatform::Android, "Android"},
                          {"local", engine::TargetPlatform::Linux, "Android"}};
    auto& menu = open();
    for (const auto& c : cases) {
        client.platform().platformType = c.channel;
        client.targetPlatform = c.system;
        // The menu stays open through all the cases, so this also requires the address to be built
        // from the current channel and system on each call, not kept from the time of opening.
        const std::string url = menu.feedbackUrl();
        // The "&" on both sides makes the whole value match, so a longer word that merely starts
        // the same does not pass. The word is encoded because "Prison Break" contains a space.
        EXPECT_NE(url.find("&platform=" + engine::urlEncode(c.word) + "&"), std::string::npos) << url;
    }
    // The last row already leaves Linux behind. This keeps it so for the fixture's teardown when
    // rows are added or reordered.
    client.targetPlatform = engine::TargetPlatform::Linux;
}

// On a phone's native side the page opens through the bridge, and only an http(s) address.
TEST(MoreAndroid, FeedbackOpensTheWebPageThroughTheNativeSide) {
    // Created without starting, so that the native side's answer about the channel is in place
    // before the client starts.
    TestClient tc{TestClientOptions{.platform = engine::TargetPlatform::Android, .start = false}};
    tc.native().setResult("AppUtils.getAnrdoidPlatform", "qh360");
    tc.startClient();
    toLogin(tc);
    signIn(tc);
    queueEntryReplies(tc);
    tc.client().gameUI().battle = {[] {}, [] {}, [] {}};
    enterGame(tc);
    tc.client().dialogManager().closeAllDialog();
    // A closed service sends the feedback button to the web page. With an open one this channel
    // could get the ticket dialog instead.
    tc.server().reply("checkServiceOpen", json::array({1, json::array({1, 0})}));
    tc.client().dialogManager().showDialog<game::MoreDetail>();
    tc.frame();
    tc.tap("btn_idea");
    auto calls = tc.native().callsTo("AppUtils.openUrl");
    ASSERT_EQ(calls.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the address begins with this text. The channel is qh360, yet on Android the word is the
    // plain one.
    EXPECT_EQ(
        calls[0].args[0].get<std::string>().rfind("http://support.test/ticket?appname=Varnhold&platform=Android", 0),
        0u)
        << calls[0].args.dump();
}

// The check runs on the menu's first showing in a run of the client: not on
// a later showing, not after leaving the game and entering it again.
TEST_F(More, TheFriendRequestCheckRunsOnceARunAndSetsTheTab) {
    // Counts the requests so far. The main page asks for the same list, so the test compares
    // counts before and after instead of expecting a fixed number.
    auto checks = [this] { return g.tc.server().received("friendReqlist").size(); };
    g.tc.advance(1);  // the main page's own requests are answered first
    std::size_t before = checks();
    // One waiting request, from uid 9, is enough for the menu to choose tab 1 and show the
    // new-friend mark.
    g.tc.server().replace("friendReqlist", json::array({1, json::array({1, json::array({json{{"uid", 9}}})})}));
    open();
    g.tc.frame();
    EXPECT_EQ(checks(), before + 1);
    EXPECT_EQ(open().friendTab, 1);
    EXPECT_TRUE(open().ui.image("img_new_friend")->isVisible());
    g.tc.client().dialogManager().closeAllDialog();
    open();
    g.tc.frame();
    EXPECT_EQ(checks(), before + 1) << "a second showing";

    // Leave by "Reload", sign in again and enter anew.
    g.tc.client().dialogManager().closeAllDialog();
    g.tc.client().gameUI().mainUIExitGame();
    g.tc.tap("btn_yes");
    g.tc.advance(0.1);
    ASSERT_EQ(g.tc.server().received("logout").size(), 1u);
    toLogin(g.tc);
    signIn(g.tc);
    enterGame(g.tc);
    g.tc.client().dialogManager().closeAllDialog();
    // Entering again makes the main page send its own requests. They have to be through before the
    // new count is taken, or they would pass for a check by the menu.
    g.tc.advance(1);
    before = checks();
    // A new menu asks whether the service is open. Seeing that request go up by one proves the
    // menu was really built again, so the missing friend check comes from the once-a-run rule and
    // not from an old menu being reused.
    const std::size_t serviceChecks = g.tc.server().received("checkServiceOpen").size();
    auto& menu = open();
    g.tc.frame();
    EXPECT_EQ(g.tc.server().received("checkServiceOpen").size(), serviceChecks + 1) << "a menu built anew";
    EXPECT_EQ(checks(), before) << "no second check in the run";
    // This menu sent no check of its own, so the tab has to come from something that outlives the
    // first menu.
    EXPECT_EQ(menu.friendTab, 1) << "the tab the run's check found";
}

struct Tickets : ::testing::Test {
    Tickets() {
        g.tc.server().reply("getServiceInfo", json::array({1, json::array({1, json{{"lblm1", "Mail:"},
                                                                                   {"lblv1", "help@x"},
                                                                                   {"url1", ""},
                                                                                   {"lblm2", "Web:"},
                                                                                   {"lblv2", "site"},
                                                                                   {"url2", "https://x.test/"}}})}));
        // The three tickets cover the states: closed and answered, open without an answer, open
        // and answered. The first meets two conditions at once and so shows which is tested first.
        // Replies must be set before the dialog opens, as it asks for them then.
        g.tc.server().reply(
            "getMyIssuesInfo",
            json::array(
                {1, json::array(
                        {1, json::array(
                                {json{{"issid", 1},
                                      {"content", "A"},
                                      {"closed", 1},
                                      {"ansts", 1},
                                      {"answer", "x"},
                                      {"issts", "t1"}},
                                 json{{"issid", 2}, {"content", "B"}, {"closed", 0}, {"ansts", 0}, {"issts", "t2"}},
                                 json{{"issid", 3},
                                      {"content", "C"},
                                      {"closed", 0},
                                      {"ansts", 1},
                                      {"answer", "Yes"},
                                      {"issts", "t3"}}})})}));
        dialog = &g.tc.client().dialogManager().showDialog<game::CustomerQuestion>();
        g.tc.frame();
    }
    // One entry per ticket, in list order: question, answer, state, time. Rows share their child
    // names, so each is read through a delegate of its own.
    std::vector<std::vector<std::string>> rows() {
        std::vector<std::vector<std::string>> out;
        for (const auto& item : dialog->ui.listView("qst_list")->getItems()) {
            game::UiDelegate r(item);
            out.push_back({r.label("lb_qst")->getString(), r.label("lb_ans")->getString(),
                           r.label("lb_state")->getString(), r.label("lb_time")->getString()});
        }
        return out;
    }
    // Sets the label that submitting reads, without going through text input. No length limit
    // applies here, so texts that are too long reach the submit button.
    void write(const std::string& text) { dialog->ui.label("lb_txtField")->setString(text); }

    InGame g;
    game::CustomerQuestion* dialog = nullptr;
};

TEST_F(Tickets, RowsShowTheStateFirstMatchWinsAndContactsTheirAddresses) {
    // Closed is tested before answered: the first ticket has an answer "x" but shows "Closed " and
    // no answer text. The trailing spaces belong to the expected strings.
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"A ", "", "Closed ", "t1"},
                                                             {"B ", "Waiting for reply...", "Unhandled ", "t2"},
                                                             {"C ", "Varnhold: Yes", "Handled ", "t3"}}));
    EXPECT_EQ(dialog->ui.label("lb1")->getString(), "Mail:");
    EXPECT_EQ(dialog->ui.label("lb4")->getString(), "site");
    EXPECT_EQ(dialog->GMIp2, "https://x.test/");
    EXPECT_EQ(dialog->GMIp1, "");
}

TEST_F(Tickets, AQuestionOf420BytesIsSentAndLongerOrEmptyOnesAreRefused) {
    g.tc.server().reply("submitIssue", json::array({1, json::array({1})}));
    write("");
    g.tc.tap("btn_cmt");
    write(std::string(421, 'q'));
    g.tc.tap("btn_cmt");
    // Both refusals are read together, in the order of the taps, so the first text must still be
    // up when the second appears.
    EXPECT_EQ(floatingTexts(g.tc), (std::vector<std::string>{"Please enter your question and then submit.",
                                                      "You have insert too many letters."}));
    EXPECT_TRUE(g.tc.server().received("submitIssue").empty());

    // 140 three-byte characters: 420 bytes.
    std::string text;
    for (int i = 0; i < 140; ++i) text += "\xE2\x80\xA6";
    write(text);
    g.tc.tap("btn_cmt");
    g.tc.frame();
    ASSERT_EQ(g.tc.server().received("submitIssue").size(), 1u);
    // The channel goes first, then the text with its bytes unchanged.
    EXPECT_EQ(g.tc.server().received("submitIssue")[0].param, json::array({"local", text}));
    EXPECT_EQ(dialog->ui.label("lb_txtField")->getString(), "");
    EXPECT_TRUE(dialog->ui.label("lb_begin")->isVisible());
    // The first request came from opening the dialog in the fixture, the second from the accepted
    // question.
    EXPECT_EQ(g.tc.server().received("getMyIssuesInfo").size(), 2u) << "the tickets are asked again";
}

TEST_F(Tickets, DeletingAsksFirstThenClosesTheTicketAndReloads) {
    g.tc.server().reply("closeIssue", json::array({1, json::array({1})}));
    // Index 1 is the second ticket, the open one with issid 2. The rows have buttons of the same
    // name, so a tap by name could not single this one out. The test taps the button's centre in
    // world coordinates instead.
    auto del = game::UiDelegate(dialog->ui.listView("qst_list")->getItems()[1]).button("btn_del");
    engine::Size s = del->getContentSize();
    g.tc.tapAt(del->convertToWorldSpace({s.width / 2, s.height / 2}));
    EXPECT_EQ(alertTitle(g.tc), "Delete Ticket");
    EXPECT_EQ(alertText(g.tc), "Are you sure to delete this ticket?");
    g.tc.tap("btn_yes");
    g.tc.frame();
    ASSERT_EQ(g.tc.server().received("closeIssue").size(), 1u);
    // The ticket's own id is sent, not its place in the list, which would be 1.
    EXPECT_EQ(g.tc.server().received("closeIssue")[0].param, json::array({2}));
    // The reload follows the reply to the closing request, so it takes one more frame to show up
    // at the server.
    g.tc.frame();
    EXPECT_EQ(g.tc.server().received("getMyIssuesInfo").size(), 2u);
}

}  // namespace
