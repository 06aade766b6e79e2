// The bottom bar's gates, badges and markers and the header's figures, seen
// as the player sees them in the game.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/ui/Button.h"
#include "src/ConfigData.h"
#include "src/Model/Gear.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/Guide.h"
#include "src/UI/Dialog/PlayerInfo.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MainBtn.h"
#include "src/UI/MainUI.h"
#include "src/UI/MainHeader.h"
#include "src/UI/MessageManager.h"
#include "src/UI/SkillUI.h"
#include "src/User.h"
#include "tests/support/Fixtures.h"

using testing_support::floatingTexts;
using testing_support::InGame;
using testing_support::plainText;
using json = nlohmann::json;

namespace {

// Merges extra last, so a key it carries replaces the default and the rest stay: gearRecord(2,
// {{"euser", 1}}) is still level 10 and star 1, but worn. The caller gives the eid, which the bag
// uses to find a record again when it replaces or removes one.
game::GearRecord gearRecord(long long eid, json extra = json::object()) {
    json g = {{"eid", eid}, {"ceid", 1}, {"etype", 1}, {"lv", 10}, {"star", 1}, {"euser", 0}};
    g.update(extra);
    return game::GearRecord::from(g);
}

// Each test gets a fixture of its own, so levels, guide states and badges set in one test cannot
// reach the next. bar() dereferences mainBtn() unchecked and so needs a game that has been
// entered; the pointer is null once the player has left.
struct BottomBar : ::testing::Test {
    InGame g;
    game::GameUI& game() { return g.client().gameUI(); }
    game::MainBtn& bar() { return *game().mainBtn(); }
    std::vector<std::string> messages() { return floatingTexts(g.tc); }
};

// Each gated button is tapped one level below its gate and on it: 4 and 5 for the skills, 14 and
// 15 for the heroes. The other buttons are tapped at level 1 and must open without a message.
TEST_F(BottomBar, ButtonsSwitchScreensBehindTheirLevelGates) {
    struct Case {
        const char* button;
        long long level;
        const char* screen;   // the screen shown after the tap
        // Null also means that the tap must leave the message list empty, not merely that its text
        // is not looked at.
        const char* refused;  // the floating message, or null
    };
    const Case cases[] = {
        {"btn_skill", 4, "mainUI", "Unlocks at Lv.5"},  {"btn_skill", 5, "skillUI", nullptr},
        {"btn_hire", 14, "mainUI", "Unlocks at Lv.15"}, {"btn_hire", 15, "partnerUI", nullptr},
        {"btn_equip", 1, "equipUI", nullptr},           {"btn_bag", 1, "bagUI", nullptr},
        {"btn_battle", 1, "battleUI", nullptr},         {"btn_main", 1, "mainUI", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at level " + std::to_string(c.level));
        // A refused tap shows as the main page staying up, so each case has to start there and not
        // on the screen that the case before it opened.
        game().switchTo("mainUI");
        // The message check compares the whole list, so a refusal still floating from the case
        // before, as after btn_skill at level 4, would fail the next one.
        g.client().messageManager().purgeMessages();
        g.client().user().ulv = c.level;
        g.tc.tap(c.button);
        EXPECT_EQ(game().getCurUIName(), c.screen);
        EXPECT_EQ(messages(), c.refused ? std::vector<std::string>{c.refused} : std::vector<std::string>{});
    }
}

// Two tables in one: the button that carries the marker of each id, and the type the bar holds
// afterwards. Ids can share a button, as "skill" and "skillupgrade" do, yet only the second leaves
// a type behind.
TEST_F(BottomBar, MarkersSitOnTheirButtonsAndThePendingTypeReachesTheSkillScreen) {
    struct Case {
        const char* id;
        const char* button;
        const char* type;
    };
    const Case cases[] = {{"partner", "btn_hire", ""},
                          {"battle", "btn_battle", ""},
                          {"skill", "btn_skill", ""},
                          {"skillupgrade", "btn_skill", "skillupgrade"},
                          {"skillupgradeBag", "btn_bag", "skillupgradeBag"},
                          {"powerEle", "btn_equip", "powerEle"},
                          {"enchant", "btn_equip", "enchant"},
                          {"senior", "btn_equip", "senior"},
                          {"melt", "btn_equip", "melt"},
                          {"main", "btn_main", ""},
                          {"abyss", "btn_main", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Placed twice on purpose, so that the count below can tell replacing from stacking.
        bar().setGuideIcon(c.id);
        bar().setGuideIcon(c.id);
        auto button = bar().ui.button(c.button);
        int markers = 0;
        // Markers are direct children of the button with tag 7777. The comparison adds 1 for each
        // of them and 0 for badges and other children.
        for (const auto& child : button->getChildren()) markers += child->getTag() == 7777;
        EXPECT_EQ(markers, 1) << "a marker placed again replaces the one there";
        EXPECT_TRUE(bar().checkGuideIcon(c.id));
        EXPECT_EQ(bar().type, c.type);
        // The button must be bare again for the next case: four ids in a row sit on btn_equip, and
        // a marker left behind would blur what each of them placed.
        bar().removeGuideIcon(c.id);
        EXPECT_FALSE(bar().checkGuideIcon(c.id));
    }

    // The skill button passes the pending type, or nothing, and takes its own marker off.
    g.client().user().ulv = 50;
    // State 0 stands for a guide not yet seen. With level 50 it meets the skill screen's own
    // condition for a marker, and the level also clears the bar's gate of 5.
    g.client().user().guide["skillupgrade"] = 0;
    bar().setGuideIcon("skillupgrade");
    g.tc.tap("btn_skill");
    auto* skills = game().findScreen<game::SkillUI>();
    EXPECT_EQ(skills->num, 1);
    EXPECT_TRUE(skills->checkGuideIcon("skillupgrade"));
    // The marker was placed as "skillupgrade" but is asked for as "skill". Both ids belong to
    // btn_skill, so neither may be found there after the tap.
    EXPECT_FALSE(bar().checkGuideIcon("skill"));
    bar().setGuideIcon("battle");
    // The battle marker has no type of its own, so the field must be empty here whatever the skill
    // button's tap left in it.
    EXPECT_EQ(bar().type, "");
    g.tc.tap("btn_battle");
    EXPECT_FALSE(bar().checkGuideIcon("battle"));

    // The equipment button takes its marker off only from level 20 on.
    for (long long level : {19, 20}) {
        g.client().user().ulv = level;
        bar().setGuideIcon("powerEle");
        g.tc.tap("btn_equip");
        // At level 19 the marker has to survive the tap, at 20 it has to be gone; one comparison
        // covers both sides of the limit.
        EXPECT_EQ(bar().checkGuideIcon("powerEle"), level < 20) << level;
        // Needed after the round at level 19, whose marker is still up; otherwise the next round
        // would not start from a bare button.
        bar().removeGuideIcon("powerEle");
    }
}

TEST_F(BottomBar, BadgesShowFullBagsAndNewGearUntilTheirButtonIsTapped) {
    auto& bag = g.client().bagUI();
    // The smelting marker expected on the main page further down depends on this guide being
    // unseen.
    g.client().user().guide["delequipnew"] = 0;
    struct Case {
        long long unworn, capacity;
        bool full;
    };
    // The bag is full when the unworn count reaches or passes the capacity: 100 of 100, 101 of 100
    // and even 0 of 0 show the badge, 99 of 100 does not. The cases alternate, so the badge has to
    // go off as well as on.
    for (const Case& c : {Case{100, 100, true}, Case{99, 100, false}, Case{101, 100, true}, Case{0, 0, true}}) {
        // The count must be in place before the user info is loaded, because loading is what
        // compares it with the new capacity. Writing bagNum alone, as here, goes round the bag's
        // own bookkeeping.
        bag.bagNum = c.unworn;
        game().onLoadUinfo(json{{"uid", 42}, {"bag", c.capacity}, {"ulv", 20}});
        EXPECT_EQ(g.tc.visible("img_max_bag"), c.full) << c.unworn << "/" << c.capacity;
    }
    auto* page = game().findScreen<game::MainUI>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->checkGuideIcon("delequipnew")) << "a full bag raises the smelting tutorial";

    EXPECT_FALSE(g.tc.visible("img_new_equip"));
    EXPECT_FALSE(g.tc.visible("img_new_hire"));
    bar().setNewEquip(2);
    bar().setNewParenter(1);
    EXPECT_TRUE(g.tc.visible("img_new_equip"));
    EXPECT_TRUE(g.tc.visible("img_new_hire"));
    g.tc.tap("btn_equip");
    EXPECT_FALSE(g.tc.visible("img_new_equip"));
    // The loop above left the player at level 20, past the gate of 15, so this tap opens the hero
    // screen instead of being refused.
    g.tc.tap("btn_hire");
    EXPECT_FALSE(g.tc.visible("img_new_hire"));
    // New heroes and new gear for heroes light the same badge, img_new_hire. Here it comes back on
    // through the second source and goes off again when that count is set to 0, without a tap.
    bar().setNewPartnerEquip(3);
    EXPECT_TRUE(g.tc.visible("img_new_hire"));
    bar().setNewPartnerEquip(0);
    EXPECT_FALSE(g.tc.visible("img_new_hire"));

    // This counter adds up, 2 + 3 = 5, while the setters above take a whole value. Opening the bag
    // sets it back to 0.
    bar().addNewEquipNum(2);
    bar().addNewEquipNum(3);
    EXPECT_EQ(bar().newEquipNum, 5);
    g.tc.tap("btn_bag");
    EXPECT_EQ(bar().newEquipNum, 0);
}

// Every mark the bar can carry at once, badges and guide markers, stands apart
// from the others, and the badges from the button titles, so that each reads
// on its own.
TEST_F(BottomBar, ItsMarksStandApartFromEachOtherAndFromTheTitles) {
    // 100 unworn pieces against a capacity of 100 bring up the full-bag badge as soon as the
    // record below is loaded.
    g.client().bagUI().bagNum = 100;
    game().onLoadUinfo(json{{"uid", 42}, {"bag", 100}, {"ulv", 20}});
    bar().setNewEquip(1);
    bar().setNewPartnerEquip(1);
    // One id for each of the six buttons; "melt" goes to btn_equip, "skillupgradeBag" to btn_bag
    // and "partner" to btn_hire. Two ids of one button would replace each other and leave another
    // button without a marker.
    for (const char* topic : {"main", "melt", "skillupgradeBag", "skill", "partner", "battle"})
        bar().setGuideIcon(topic);

    // Takes a centre in the node's own coordinates and lays a box of the given size around it in
    // world space: a centre that lands on (50, 20) with size 20 x 10 gives x 40 to 60 and y 15 to
    // 25. The size is used as passed, so the scale of a parent moves the box but does not stretch
    // it.
    auto worldBox = [](const engine::Node& n, engine::Vec2 centre, engine::Size size) {
        engine::Vec2 c = n.convertToWorldSpace(centre);
        return engine::Rect(c.x - size.width / 2, c.y - size.height / 2, size.width, size.height);
    };
    struct Mark {
        std::string name;
        engine::Rect box;
        bool badge;
    };
    std::vector<Mark> marks;
    std::vector<std::pair<std::string, engine::Rect>> titles;
    for (const char* name : {"btn_main", "btn_equip", "btn_bag", "btn_skill", "btn_hire", "btn_battle"}) {
        auto button = std::dynamic_pointer_cast<engine::ui::Button>(g.tc.find(name));
        ASSERT_TRUE(button) << name;
        const engine::Size size = button->getContentSize();
        // The box of the rendered text, centred on the button, is what a badge must not cover. The
        // button's full size would be too strict, since the badges sit on the button itself.
        titles.emplace_back(name, worldBox(*button, {size.width / 2, size.height / 2}, button->getTitleRenderSize()));
        for (const auto& child : button->getChildren()) {
            // Badges stay in the tree while hidden, so hidden children must not be counted or
            // measured.
            if (!child->isVisible()) continue;
            const engine::Size own = child->getContentSize();
            // Badges are told from guide markers by their node name; a marker has none and is
            // recorded as "marker".
            const bool badge = !child->getName().empty();
            marks.push_back({std::string(name) + "/" + (badge ? child->getName() : "marker"),
                             worldBox(*child, {own.width / 2, own.height / 2}, own), badge});
        }
    }
    // Stops here if a mark is missing, since the overlap checks below would pass all the more
    // easily with fewer boxes.
    ASSERT_EQ(marks.size(), 9u) << "three badges and a marker on every button";
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a mark with itself, which makes 36
        // pairs for nine marks.
        for (std::size_t j = i + 1; j < marks.size(); ++j)
            EXPECT_FALSE(marks[i].box.intersects(marks[j].box)) << marks[i].name << " and " << marks[j].name;
        // Only badges have to keep clear of the titles, and of those of all six buttons, so a
        // badge reaching over to a neighbour is caught too.
        if (!marks[i].badge) continue;
        for (const auto& [title, box] : titles)
            EXPECT_FALSE(marks[i].box.intersects(box)) << marks[i].name << " over the title of " << title;
    }
}

// The bag tells the bar when storing fills it or removing frees it, with no
// user-info copy in between.
TEST_F(BottomBar, StoringGearThatFillsTheBagShowsTheFullBadgeAndRemovingOneHidesIt) {
    auto& bag = g.client().bagUI();
    // The capacity is written straight into the record, so the bar has to be told to compare
    // again; the assertion then proves that the badge starts hidden.
    g.client().user().bag = 2;
    bar().checkMaxBag();
    ASSERT_FALSE(g.tc.visible("img_max_bag"));
    struct Step {
        const char* what;
        std::function<void()> act;
        bool full;
    };
    // The steps build on each other and cannot be reordered. Against a capacity of 2 the unworn
    // count runs 1, 1, 2, 2, 1, 2, 2: a worn piece neither fills the bag when stored nor frees it
    // when taken out, and replacing a record leaves the count alone.
    const Step steps[] = {
        {"one of two", [&] { bag.addEquipToBag(gearRecord(1), false); }, false},
        {"worn: not counted", [&] { bag.addEquipToBag(gearRecord(2, {{"euser", 1}}), false); }, false},
        {"two of two", [&] { bag.addEquipToBag(gearRecord(3), true); }, true},
        {"replaced", [&] { bag.updateEquip(gearRecord(3, {{"uplv", 2}}), false); }, true},
        {"one taken out", [&] { bag.removeEquipFromBag(1); }, false},
        {"stored again", [&] { bag.addItem(6, gearRecord(1)); }, true},
        {"the worn one taken out", [&] { bag.removeEquipFromBag(2); }, true},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(g.tc.visible("img_max_bag"), s.full) << s.what;
    }
}

// New gear counts on the bar; orange gear from level 30 marks the equipment
// button while the smithing guide is unseen.
TEST_F(BottomBar, NewGearCountsAndSmeltableGearMarksTheEquipmentButtonWhileTheGuideIsUnseen) {
    struct Case {
        std::optional<long long> seen;  // the "melt" guide's state; none: not held
        long long lv, star;
        bool isNew, marked;
    };
    // A marker needs a guide state that is held and 0, level 30 or more, and star 4. Each unmarked
    // case breaks one of these: level 29, star 3, a guide already seen, no state at all. Whether
    // the piece is new changes only the counter.
    const Case cases[] = {
        {0, 30, 4, true, true},  {0, 30, 4, false, true}, {0, 29, 4, true, false},
        {0, 60, 3, true, false}, {1, 30, 4, true, false}, {std::nullopt, 120, 4, true, false},
    };
    // Incremented before each use, so the six cases store six different records, 101 to 106, and
    // none replaces an earlier one.
    long long eid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seen " << c.seen.value_or(-1) << ", Lv." << c.lv << " star " << c.star
                                        << (c.isNew ? " new" : ""));
        auto& guide = g.client().user().guide;
        // No entry and an entry of 0 are different states: 0 allows the marker, a missing key does
        // not. The key is therefore erased first and written only when the case holds a value.
        guide.erase("melt");
        if (c.seen) guide["melt"] = *c.seen;
        // A marker left by the second case would make the third, at level 29, look marked.
        bar().removeGuideIcon("melt");
        // The counter runs on through all cases, so only its change is checked.
        const long long before = bar().newEquipNum;
        g.client().bagUI().addEquipToBag(gearRecord(++eid, {{"lv", c.lv}, {"star", c.star}}), c.isNew);
        EXPECT_EQ(bar().checkGuideIcon("melt"), c.marked);
        EXPECT_EQ(bar().newEquipNum, before + (c.isNew ? 1 : 0));
    }
}

// A rune gained or spent takes the rune guide's marker off the bag button and
// shows the guide; other items leave it.
TEST_F(BottomBar, ARuneBookedTakesTheRuneGuidesMarkerOffTheBagButtonAndShowsTheGuide) {
    // The bag tells a rune by the item type in this shared table, so the two types are set here
    // rather than taken from the game data.
    auto& items = g.client().configData().cfg_item;
    items[1031].type = 3;  // a rune
    items[11].type = 1;
    g.client().user().guide["skillupgradeBag"] = 0;
    g.tc.server().reply("viewGuide", json::array({1, json::array({1})}));
    // Gaining and spending take the same path: a count of -1 has to clear the marker just as 1
    // does.
    for (double count : {1.0, -1.0}) {
        SCOPED_TRACE(count);
        // The guide shown in the first round would still be open and satisfy the check of the
        // second.
        g.client().dialogManager().closeAllDialog();
        bar().setGuideIcon("skillupgradeBag");
        g.client().bagUI().addItem(11, count);
        EXPECT_TRUE(bar().checkGuideIcon("skillupgradeBag")) << "not a rune";
        g.client().bagUI().addItem(1031, count);
        EXPECT_FALSE(bar().checkGuideIcon("skillupgradeBag"));
        auto* tip = g.client().dialogManager().findDialog<game::Guide>();
        EXPECT_TRUE(tip && tip->isShown());
        // Stops the test before back() is called on an empty list, which would be undefined.
        ASSERT_FALSE(g.tc.server().received("viewGuide").empty());
        EXPECT_EQ(g.tc.server().received("viewGuide").back().param, json::array({"skillupgradeBag"}));
    }
}

// Covers how the figures are written: coins without digit grouping, and 12.7 cut down to "12"
// rather than rounded to 13.
TEST_F(BottomBar, TheHeaderShowsTheRecordAndOpensThePlayerCard) {
    game().onLoadUinfo(json{{"uid", 42}, {"ucoin", 1234567}, {"ug", 12.7}, {"ulv", 7}, {"vip", 3}});
    // The header is not left showing by a switch to the main page, so it is turned on before its
    // labels are read and tapped.
    game().setMainHeaderVisible(true);
    EXPECT_EQ(g.tc.text("lbm_coin"), "1234567");
    EXPECT_EQ(g.tc.text("lbm_ug"), "12");
    EXPECT_EQ(g.tc.text("lbm_lv"), "Level: 7");
    EXPECT_EQ(g.tc.text("bmf_vip"), "V3");
    g.tc.tap("lbm_lv");
    auto* card = g.client().dialogManager().findDialog<game::PlayerInfo>();
    EXPECT_TRUE(card && card->isShown());
}

}  // namespace
