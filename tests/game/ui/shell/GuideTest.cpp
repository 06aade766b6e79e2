// The tutorial: the guide state the server keeps, the markers it places on
// the screens' buttons, the tips it opens and the frame that fits them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "src/Functions.h"
#include "src/Model/Guide.h"
#include "src/UI/BagUI.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Dialog/Guide.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/GuideText.h"
#include "src/UI/MainBtn.h"
#include "src/UI/MainUI.h"
#include "src/UI/NewGuide.h"
#include "src/UI/PartnerUI.h"
#include "src/User.h"
#include "tests/game/battle/BattleTestUtil.h"
#include "tests/support/Fixtures.h"

namespace {

using json = nlohmann::json;
using Markers = std::set<std::string>;
using testing_support::InGame;
using testing_support::plainText;

// Must equal the tag the game gives its markers. If the two differed, markers() would come back
// empty, and the cases that expect no marker would pass without testing anything.
constexpr int kMarkerTag = 7777;
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kRed{255, 0, 0};

// Passes the runs through a RichText and the same reader that is used on the dialog, so both sides
// of a comparison are turned into text in the same way.
std::string runsText(const game::RichElements& runs) {
    auto r = engine::ui::RichText::create();
    for (const auto& e : runs) r->pushBackElement(e);
    return plainText(r);
}

// A plain helper and not a GoogleTest fixture: tests create it themselves, mostly once per table
// row, so that guide state, queued replies and markers from one row can't reach the next.
struct Tutorial {
    InGame g;
    game::User& user() { return g.client().user(); }
    game::GameUI& game() { return g.client().gameUI(); }

    Tutorial() {
        // The page's feature buttons come with its own layout; until then the
        // test gives the page the buttons its markers go on.
        auto& page = *game().findScreen<game::MainUI>();
        // Only buttons the page lacks are added. One that its layout already provides is found by
        // name and kept, so no name gets a second button here.
        for (const char* name : {"btn_ronglian", "btn_manor", "btn_shop", "btn_pk", "btn_grp"})
            if (!game::ui_(page.root(), name)) {
                auto b = engine::ui::Button::create();
                b->setName(name);
                b->setContentSize({100, 80});
                page.root()->addChild(b);
            }
    }
    // Runs a few frames so that queued replies are handled before the checks. Tests that look at
    // the state before a reply do so before calling this.
    void settle() {
        for (int i = 0; i < 3; ++i) g.tc.frame();
    }
    // The guide state as the server sends it, loaded at this level.
    void load(const std::string& topics, long long level, int meltEquip = 0) {
        // Level and melt candidate are set before the load, because the markers placed when the
        // reply arrives depend on them.
        user().ulv = level;
        g.client().bagUI().meltEquip = meltEquip;
        // Sent as raw text so the topics keep the order in which they are written. Building them
        // as an nlohmann::json object would sort the keys, and the case with another order would
        // then test nothing. The inner 1 means accepted; a refusal has 0 there.
        g.tc.server().replyText("getGuideInfo", "[1, [1, " + topics + "]]");
        // The entry's own (empty) reply still stands first in the queue.
        for (int i = 0; i < 2; ++i) {
            user().loadGuide();
            settle();
        }
    }
    // Every marked button, as "<screen>:<button>".
    Markers markers() {
        Markers out;
        // Walks one screen's whole tree. A marker is a child of the button it marks, so the name
        // recorded is that of the marker's parent. A screen without a root adds nothing.
        auto scan = [&out](const std::string& screen, const engine::NodePtr& root) {
            // A std::function because the lambda calls itself, which it can't do through a plain
            // auto variable.
            std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
                if (n->getChildByTag(kMarkerTag)) out.insert(screen + ":" + n->getName());
                for (const auto& c : n->getChildren()) walk(c);
            };
            if (root) walk(root);
        };
        // All five screens are read, whichever one is in front, so a marker on a screen the player
        // has not opened counts too.
        scan("bar", game().mainBtn()->root());
        scan("page", game().findScreen<game::MainUI>()->root());
        scan("battle", g.client().battleUI().root());
        scan("bag", g.client().bagUI().root());
        scan("heroes", game().findScreen<game::PartnerUI>()->root());
        return out;
    }
    std::size_t sent(const std::string& func) { return g.tc.server().received(func).size(); }
    // Needs at least one request of that name to have been received, since back() on an empty list
    // is undefined. Callers check the count or the effect of the call first.
    json lastParam(const std::string& func) { return g.tc.server().received(func).back().param; }
    // Gives null both when the dialog was never created and when it exists but is hidden, so a
    // test can ask with one comparison whether a tip is open.
    game::Guide* shownGuide() {
        auto* d = g.client().dialogManager().findDialog<game::Guide>();
        return d && d->isShown() ? d : nullptr;
    }
};

// Loading the state only places markers: no tip opens and no viewGuide is sent. A topic needs an
// entry of 0 and its level; skill is unmarked at 4 and marked at 5. The manor differs, being
// marked from 40 even when its entries are 1.
TEST(Tutorial, TheLoadedStateMarksUnseenTopicsAtTheirLevels) {
    struct Case {
        const char* what;
        const char* topics;
        long long level;
        int meltEquip;
        Markers marked;
    } cases[] = {
        {"skill below its level", R"({"skill": 0})", 4, 0, {}},
        {"skill at its level", R"({"skill": 0})", 5, 0, {"bar:btn_skill"}},
        {"a seen topic", R"({"skill": 1, "partner": 1})", 60, 0, {}},
        {"no level needed", R"({"battle": 0, "map": 0})", 1, 0, {"bar:btn_battle", "battle:button_changemap"}},
        {"heroes at 15", R"({"partner": 0})", 15, 0, {"bar:btn_hire"}},
        {"the manor at 40, seen or not", R"({"build1": 1, "build2": 1, "build3": 0})", 40, 0, {"page:btn_manor"}},
        {"the manor below 40", R"({"build1": 0})", 39, 0, {}},
        {"boss and the full bag wait for their callers", R"({"boss": 0, "delequipnew": 0})", 50, 0, {}},
        {"a rune marks the bar and the bag", R"({"skillupgradeBag": 0})", 50, 0, {"bar:btn_bag", "bag:btn_item"}},
        {"the page's topics",
         R"({"abyss": 0, "crossBattle": 0, "suit": 0})",
         120,
         0,
         {"page:btn_grp", "page:btn_pk", "page:btn_ronglian"}},
        {"the cross-server field below 90", R"({"crossBattle": 0})", 89, 0, {}},
        {"no melt entry, whatever the bag holds", R"({"enchant": 1, "senior": 1})", 90, 1, {}},
        {"melt unseen with a candidate", R"({"enchant": 1, "melt": 0})", 30, 1, {"bar:btn_equip"}},
        {"melt seen", R"({"melt": 1, "skill": 0})", 30, 1, {"bar:btn_skill"}},
        {"topics in another order",
         R"({"skill": 0, "melt": 0, "enchant": 1})",
         30,
         1,
         {"bar:btn_equip", "bar:btn_skill"}},
        {"unknown topics", R"({"fly": 0, "": 0})", 99, 1, {}},
        {"not a map", R"([0, 0])", 99, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tutorial t;
        t.load(c.topics, c.level, c.meltEquip);
        // Compares the whole set, so a marker on a wrong button fails as surely as a missing one.
        EXPECT_EQ(t.markers(), c.marked);
        EXPECT_FALSE(t.shownGuide());
        EXPECT_EQ(t.sent("viewGuide"), 0u);
    }
}

TEST(Tutorial, ARefusedOrBadStateChangesNothing) {
    Tutorial t;
    t.g.tc.server().reply("getGuideInfo", json::array({1, json::array({0, "no"})}));
    t.user().ulv = 10;
    t.user().loadGuide();
    t.settle();
    EXPECT_TRUE(t.user().guide.empty());
    EXPECT_TRUE(t.markers().empty());

    // Values are made whole numbers: "1" gives 1, 2.7 is cut to 2, and true gives 1. Null and the
    // text "x" become 0, and their topics are kept, not dropped.
    auto topics = game::GuideInfoRecord::from(json{{"a", "1"}, {"b", 2.7}, {"c", true}, {"d", nullptr}, {"e", "x"}});
    EXPECT_EQ(topics.topics,
              (std::vector<std::pair<std::string, long long>>{{"a", 1}, {"b", 2}, {"c", 1}, {"d", 0}, {"e", 0}}));
    // Anything but an object gives no topics and must not throw, including null and a list.
    for (const json& bad : {json(), json("skill"), json::array({1, 2}), json(3)})
        EXPECT_TRUE(game::GuideInfoRecord::from(bad).topics.empty()) << bad.dump();
}

// The record carries nothing but the new level, so the topics must be remembered from the first
// load. Markers add up: at 15 the skill marker from level 5 is still there beside the one for
// heroes.
TEST(Tutorial, ALevelChangeOfTheRecordMarksTheTopicItReaches) {
    Tutorial t;
    t.load(R"({"skill": 0, "partner": 0})", 4);
    EXPECT_TRUE(t.markers().empty());
    t.game().onLoadUinfo(json{{"ulv", 5}});
    EXPECT_EQ(t.markers(), Markers{"bar:btn_skill"});
    t.game().onLoadUinfo(json{{"ulv", 15}});
    EXPECT_EQ(t.markers(), (Markers{"bar:btn_skill", "bar:btn_hire"}));
}

TEST(Tutorial, TappingAMarkedButtonTellsTheServerAndOpensTheTip) {
    Tutorial t;
    t.load(R"({"map": 0})", 1);
    // Queued before the tap, because the tap sends the request that this answers. The inner list
    // holds the success flag and then the gift state.
    t.g.tc.server().reply("viewGuide", json::array({1, json::array({1, 1})}));
    t.game().switchTo<game::BattleUI>();
    t.g.tc.tap("button_changemap");
    ASSERT_TRUE(t.shownGuide());
    EXPECT_EQ(t.g.tc.text("lbl_title").value_or(""), "About Map");
    EXPECT_EQ(t.sent("viewGuide"), 1u);
    EXPECT_EQ(t.lastParam("viewGuide"), json::array({"map"}));
    // The marker has to be gone without waiting for settle(), so the player sees the tap take
    // effect at once. The topic's value is checked only after the reply has been let in.
    EXPECT_TRUE(t.markers().empty());
    t.settle();
    EXPECT_EQ(t.user().guide["map"], 1);

    // Closing it only closes it; the button is unmarked and opens no tip now.
    const std::size_t before = t.g.tc.server().received().size();
    t.g.tc.tap("btn_close");
    t.settle();
    EXPECT_FALSE(t.shownGuide());
    EXPECT_EQ(t.g.tc.server().received().size(), before);
    t.game().switchTo<game::BattleUI>();
    t.g.tc.tap("button_changemap");
    EXPECT_FALSE(t.shownGuide());
    EXPECT_EQ(t.sent("viewGuide"), 1u);
}

// For most topics 0 means unseen and 1 seen, but boss holds a step: 8 still shows and 9 is past
// the end. The level of a boss step is not asked for here, as step 8 opens at level 1. A topic
// with no entry doesn't show.
TEST(Tutorial, ShowingATopicOnlyWhenUnseenAndAllowed) {
    struct Case {
        const char* id;
        long long value;
        long long level;
        bool shows;
    } cases[] = {
        {"skill", 0, 4, false},   {"skill", 0, 5, true},       {"partner", 0, 14, false},
        {"partner", 0, 15, true}, {"enchant", 1, 99, false},   {"boss", 8, 1, true},
        {"boss", 9, 99, false},   {"delequipnew", 0, 1, true}, {"unknown", -1, 99, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.value) + " at " + std::to_string(c.level));
        Tutorial t;
        // A value of -1 leaves the entry out altogether. Assigning through [] would create it and
        // turn an unknown topic into one that has a value.
        if (c.value >= 0) t.user().guide[c.id] = c.value;
        t.user().ulv = c.level;
        t.user().showGuide(c.id);
        EXPECT_EQ(t.sent("viewGuide"), c.shows ? 1u : 0u);
        EXPECT_EQ(t.shownGuide() != nullptr, c.shows);
    }
}

// The four replies are used in order, one for each showGuide call below: refused, accepted with
// gift 0, accepted with gift 1, accepted without a gift value. Reordering the calls would pair
// them with the wrong answers.
TEST(Tutorial, TheViewReplyMarksTheTopicSeenAndCarriesTheGiftState) {
    Tutorial t;
    auto& server = t.g.tc.server();
    server.reply("viewGuide", json::array({1, json::array({0, "busy"})}));
    server.reply("viewGuide", json::array({1, json::array({1, 0})}));
    server.reply("viewGuide", json::array({1, json::array({1, 1})}));
    server.reply("viewGuide", json::array({1, json::array({1})}));
    t.user().ulv = 30;
    // The gift starts at 1 so that the accepted reply with 0 visibly changes it. A refused reply
    // must leave both this value and the topic alone.
    t.user().guide = {{"enchant", 0}, {"grow", 1}, {"skill", 0}};

    // Refused: nothing changes; the tip is open all the same.
    t.user().showGuide("enchant");
    t.settle();
    EXPECT_TRUE(t.shownGuide());
    EXPECT_EQ(t.user().guide["enchant"], 0);
    EXPECT_EQ(t.user().guide["grow"], 1);

    t.user().showGuide("enchant");
    t.settle();
    EXPECT_EQ(t.user().guide["enchant"], 1);
    EXPECT_EQ(t.user().guide["grow"], 0) << "the gift not looked at yet";

    // The gift sends the view but opens no tip.
    t.g.client().dialogManager().closeAllDialog();
    t.user().showGuide("grow");
    EXPECT_EQ(t.lastParam("viewGuide"), json::array({"grow"}));
    EXPECT_FALSE(t.shownGuide());
    t.settle();
    EXPECT_EQ(t.user().guide["grow"], 1);

    // A reply without the gift state leaves it as it is.
    t.user().showGuide("skill");
    t.settle();
    EXPECT_EQ(t.user().guide["skill"], 1);
    EXPECT_EQ(t.user().guide["grow"], 1);
    // The refused view counts as well: each of the four calls sent its own request.
    EXPECT_EQ(t.sent("viewGuide"), 4u);
}

// The value of "boss" is the step reached, and the steps have minimum levels: step 2 stays shut at
// level 4 and opens at 5. A step that doesn't open places no markers either and keeps its number.
// At 9 the tutorial has ended, so even level 120 opens nothing.
TEST(Tutorial, TheBossTutorialStepsWithTheirLevelsAndMarkers) {
    struct Case {
        long long step, level;
        bool opens;
        Markers marked;
    } cases[] = {
        {0, 1, true, {"battle:button_quick_battle"}},
        {1, 1, true, {"bar:btn_main", "page:btn_shop"}},
        {2, 4, false, {}},
        {2, 5, true, {}},
        {3, 9, false, {}},
        {4, 15, true, {"bar:btn_hire", "heroes:btn_enforce"}},
        {6, 19, false, {}},
        {8, 20, true, {"bag:btn_item"}},
        {9, 120, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + " at " + std::to_string(c.level));
        Tutorial t;
        t.user().guide["boss"] = c.step;
        t.user().ulv = c.level;
        t.g.tc.server().reply("viewGuide", json::array({1, json::array({1, 1})}));
        // setGuide applies the level of the step, whereas showGuide doesn't: step 8 would open at
        // level 1 through showGuide.
        t.user().setGuide("boss");
        EXPECT_EQ(t.markers(), c.marked);
        // An assertion rather than an expectation, because the checks further down dereference the
        // dialog.
        ASSERT_EQ(t.shownGuide() != nullptr, c.opens);
        t.settle();
        // Only an opened tip moves the tutorial on, by one step: 4 becomes 5, while a step 3 that
        // is still below its level stays 3.
        EXPECT_EQ(t.user().guide["boss"], c.opens ? c.step + 1 : c.step);
        if (!c.opens) continue;
        EXPECT_EQ(t.g.tc.text("lbl_title").value_or(""), "Defeated");
        EXPECT_EQ(plainText(t.shownGuide()->rt), runsText(game::guide_text::tip("boss", c.step)))
            << "the tip of the step reached before the reply";
        // Step 8 is the last. The reply has raised it to 9, so another call must neither open a
        // tip nor send a second request. The dialog is closed first so that an old one can't be
        // mistaken for a new one.
        if (c.step != 8) continue;
        t.g.client().dialogManager().closeAllDialog();
        t.user().setGuide("boss");
        EXPECT_FALSE(t.shownGuide()) << "the tutorial is over";
        EXPECT_EQ(t.sent("viewGuide"), 1u);
    }
}

// For a "pvb" fight the results 0 and 2 open the tip and 1 does not. A "pve" fight opens none even
// with result 0, the same result that opens it for "pvb".
TEST(Tutorial, ALostMapBossFightOpensTheNextBossTip) {
    struct Case {
        const char* type;
        long long result;
        bool opens;
    } cases[] = {{"pvb", 0, true}, {"pvb", 2, true}, {"pvb", 1, false}, {"pve", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.result));
        Tutorial t;
        t.user().guide["boss"] = 0;
        // Step 0 opens at level 1, so the level can't be what keeps the tip shut in the rows that
        // expect none.
        t.user().ulv = 1;
        auto& battle = t.game().switchTo<game::BattleUI>();
        // The handler takes the inner part of the reply, so the envelope's second element is
        // passed instead of the whole.
        battle.BattleHandler(battletest::fightEnvelope(battletest::fightLog(1, c.result), 0, c.type)[1]);
        t.g.tc.advance(1.0);
        ASSERT_EQ(t.shownGuide() != nullptr, c.opens);
        EXPECT_EQ(t.sent("viewGuide"), c.opens ? 1u : 0u);
        if (!c.opens) continue;
        EXPECT_EQ(t.lastParam("viewGuide"), json::array({"boss"}));
        EXPECT_EQ(t.g.tc.text("lbl_title").value_or(""), "Defeated");
        EXPECT_NE(plainText(t.shownGuide()->rt).find("Quick Combat"), std::string::npos);
        EXPECT_EQ(t.markers(), Markers{"battle:button_quick_battle"});
    }
}

// --- the tutorial dialog

TEST(TutorialDialog, EachTopicHasItsTitleAndTipInTwoColours) {
    const std::string fallback = "You may find more tips in Help on the Main Page.";
    struct Case {
        const char* id;
        long long bossStep;
        const char* title;
        bool ownTip;
    } cases[] = {
        {"boss", 0, "Defeated", true},
        {"boss", 8, "Defeated", true},
        {"boss", 9, "Defeated", false},
        {"boss", -1, "Defeated", false},
        {"battle", 0, "About Auto Farming", true},
        {"map", 0, "About Map", true},
        {"skill", 0, "Skills", true},
        {"partner", 0, "About Heroes", true},
        {"delequipnew", 0, "About Smelting", true},
        {"skillupgrade", 0, "Skill Mastery", true},
        {"skillupgradeBag", 0, "Skill rune details", true},
        {"powerEle", 0, "Element details", true},
        {"enchant", 0, "More Help", true},
        {"senior", 0, "Advanced Class Intro", true},
        {"crossBattle", 0, "About Cross-Server Battlefield", true},
        {"abyss", 0, "About Zuduvoz Aroza", true},
        {"melt", 0, "More Help", true},
        {"suit", 0, "More Help", true},
        {"build1", 0, "Domain Help", true},
        {"build2", 0, "Domain Help", true},
        {"build3", 0, "Domain Help", true},
        {"grow", 0, "More Help", false},
        {"somethingElse", 0, "More Help", false},
    };
    InGame g;
    auto& dm = g.client().dialogManager();
    // Collects the tips seen so far. An insert that adds nothing means two rows share a text, as
    // would happen if a topic were wired to another's tip.
    std::set<std::string> tips;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.bossStep));
        g.client().user().guide["boss"] = c.bossStep;
        auto& d = dm.showDialog<game::Guide>(std::string(c.id));
        EXPECT_EQ(g.tc.text("lbl_title").value_or(""), c.title);
        const std::string text = plainText(d.rt);
        // Checks both directions at once: a topic with its own tip may not show the fallback, and
        // one without may show nothing else.
        EXPECT_EQ(text == fallback, !c.ownTip) << text;
        EXPECT_EQ(text.find('\n'), std::string::npos);
        if (c.ownTip) {
            EXPECT_TRUE(tips.insert(text).second) << "a tip of its own";
        }
        bool highlighted = false;
        for (const auto& e : d.rt->getElements()) {
            // The cast gives null for an element that is not text, such as a picture, and the
            // assertion stops before it is used.
            auto run = std::dynamic_pointer_cast<engine::ui::RichElementText>(e);
            ASSERT_TRUE(run);
            EXPECT_EQ(run->getFontSize(), 30);
            const engine::Color3B colour = run->getColor();
            EXPECT_TRUE(colour == kWhite || colour == kRed);
            // Gathers over all runs, since one red run is enough to count as highlighted. The
            // fallback has none.
            highlighted = highlighted || colour == kRed;
        }
        EXPECT_EQ(highlighted, c.ownTip) << "a tip names where it sends the player";
    }
    EXPECT_FALSE(g.tc.visible("btn_cancel"));
    EXPECT_FALSE(g.tc.visible("btn_yes"));
}

// Everything is measured from the text's height h. With h = 100 the message panel is 110 high,
// Panel_5 is 126 and the frame is 305. The text sits at y 105 and the image at 300, centred across
// the frame.
TEST(TutorialDialog, TheFrameFitsItsTextAndALaterTopicReplacesIt) {
    InGame g;
    auto& dm = g.client().dialogManager();
    // This reference is used through all later showDialog calls, whose results are ignored. It
    // relies on the manager showing the same Guide object again with new text.
    auto& d = dm.showDialog<game::Guide>(std::string("somethingElse"));
    auto message = d.ui.layout("pnl_message");
    // Taken once, after the first text. Later texts may change the height but never this width.
    const float width = message->getContentSize().width;
    // Returns the text height so that the caller can compare one topic with another after the
    // layout checks have run.
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        const float h = d.rt->getContentSize().height;
        EXPECT_EQ(d.ui.layout("Panel_5")->getContentSize().height, h + 26);
        EXPECT_EQ(message->getContentSize().height, h + 10);
        EXPECT_EQ(message->getContentSize().width, width);
        EXPECT_EQ(d.rt->getPosition().y, h + 5);
        EXPECT_EQ(d.rt->getContentSize().width, width) << "it wraps at the panel's width";
        auto frame = d.ui.layout("Panel_3_0");
        EXPECT_EQ(frame->getContentSize().height, h + 205);
        EXPECT_EQ(d.ui.image("Image_4")->getPosition(), engine::Vec2(frame->getContentSize().width / 2, h + 200));
        // Counts the rich texts in the panel. If a new topic added its text without removing the
        // old one, this would be 2.
        int texts = 0;
        for (const auto& c : message->getChildren())
            texts += std::dynamic_pointer_cast<engine::ui::RichText>(c) != nullptr;
        EXPECT_EQ(texts, 1) << "only the latest text stays";
        return h;
    };
    const float shortest = check("the fallback, the shortest text");

    g.client().user().guide["boss"] = 2;
    dm.showDialog<game::Guide>(std::string("boss"));
    const float longer = check("a long tip");
    EXPECT_GT(d.rt->getLineCount(), 2u);
    EXPECT_GT(longer, shortest);

    dm.showDialog<game::Guide>(std::string("unknown"));
    // The height must come back to exactly the first value, so the frame shrinks again after a
    // long tip and doesn't only grow.
    EXPECT_EQ(check("back to the shortest"), shortest);
}

// --- the introduction of a new account

TEST(NewPlayerTips, TheIntroductionHasItsThirteenRuns) {
    const engine::Color3B white{255, 255, 255}, green{0, 255, 38}, red{255, 38, 38}, pink{255, 0, 216};
    struct Run {
        int size;
        engine::Color3B colour;
        bool endsParagraph;
    } form[] = {
        {40, red, true},                                            // the heading
        {25, white, false}, {25, green, false}, {25, white, true},  // automatic fights
        {25, white, false}, {25, green, false}, {25, white, true},  // while logged out
        {25, white, false}, {25, red, false},   {25, white, true},  // the best gear
        {25, white, false}, {25, pink, true},                       // bosses and players
        {25, white, true},                                          // an invitation
    };
    const game::RichElements runs = game::NewGuide::text();
    // Stops the test when the counts differ, because the loop uses the same index for both lists
    // and could otherwise read past the end of form.
    ASSERT_EQ(runs.size(), std::size(form));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i + 1);
        auto run = std::dynamic_pointer_cast<engine::ui::RichElementText>(runs[i]);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->getFontSize(), form[i].size);
        EXPECT_EQ(run->getColor(), form[i].colour);
        const std::string& text = run->getText();
        // The empty test comes first because back() on an empty string is undefined.
        EXPECT_EQ(!text.empty() && text.back() == '\n', form[i].endsParagraph) << text;
        // The first newline must also be the last character, so a run can't hold a second one: in
        // "abc\n" it is found at 3, which is 4 - 1. A run inside a paragraph has none.
        EXPECT_EQ(text.find('\n'), form[i].endsParagraph ? text.size() - 1 : std::string::npos);
    }
}

}  // namespace
