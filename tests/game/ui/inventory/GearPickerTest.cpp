// The gear picker as the player sees it: which gear each of the four modes
// lists and in what order, the rows' marks, the choice of mode 1 with its
// level gate, the ticks and their limit, the auto-pick, the message of an
// empty list, OK with a gear gone, and rows kept by record version.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/BagSelect.h"
#include "src/UI/Dialog/EquipRonglian.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/PartnerUI.h"
#include "src/User.h"
#include "tests/game/logic/LogicTestUtil.h"
#include "tests/game/ui/Picture.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Recorded.h"

namespace {

using game::BagSelect;
using game::GearRecord;
using json = nlohmann::json;
using logictest::floatingTexts;
using testing_support::InGame;
using Eids = std::vector<long long>;

// One gear of the bag: its template level comes from a row of its own.
struct Gear {
    long long eid, tlv, etype, ejob, lv, star, score, advp;
    const char* gemstr;
    long long lock, euser, issuit;
};

// Ten gears, the player a Warrior; main prop ARM, so that the score is its value.
const Gear kTen[] = {
    {1, 40, 1, 0, 40, 0, 100, 0, "", 0, 0, 0},      // plain white
    {2, 10, 1, 0, 10, 1, 100, 0, "", 0, 0, 0},      // plain green
    {3, 10, 1, 2, 10, 0, 300, 0, "", 0, 0, 0},      // a Hunter's
    {4, 30, 1, 1, 30, 2, 200, 12, "", 0, 0, 0},     // an artifact: the source of modes 3 and 4
    {5, 30, 1, 0, 30, 2, 200, 0, "", 0, 1, 0},      // worn by the player
    {6, 20, 1, 0, 20, 3, 150, 14, "101", 0, 0, 0},  // a socketed artifact
    {7, 20, 1, 0, 20, 3, 150, 13, "", 1, 0, 0},     // a locked artifact
    {8, 50, 1, 0, 50, 4, 50, 0, "", 0, 7, 0},       // worn by hero 7
    {9, 50, 3, 0, 50, 4, 500, 1012, "", 0, 0, 0},   // a twin artifact helm
    {10, 45, 1, 0, 45, 4, 100, 15, "", 0, 0, 1},    // a suit piece
};

struct GearPicker : ::testing::Test {
    InGame g;
    game::Client& c = g.client();
    game::User& user = c.user();

    void SetUp() override {
        c.configData().loadCfgData();
        user.userEquips.clear();
        user.ujob = 1;
        user.ulv = 60;
        c.bagUI().bagNum = 0;
    }
    GearRecord record(const Gear& gear) {
        const long long ceid = 9000 + gear.eid;
        auto& row = c.configData().cfg_equip[ceid];
        row.eid = ceid;
        row.lv = gear.tlv;
        row.ename = "Gear " + std::to_string(gear.eid);
        return GearRecord::from(json{{"eid", gear.eid},     {"ceid", ceid},         {"etype", gear.etype},
                                     {"ejob", gear.ejob},   {"lv", gear.lv},        {"star", gear.star},
                                     {"p1", 5},             {"p1value", gear.score}, {"advp", gear.advp},
                                     {"gemstr", gear.gemstr}, {"sock", *gear.gemstr ? 1 : 0},
                                     {"lock", gear.lock},   {"euser", gear.euser},  {"issuit", gear.issuit}});
    }
    void store(std::initializer_list<Gear> gears) {
        for (const Gear& gear : gears) c.bagUI().addEquipToBag(record(gear), false);
    }
    void storeTen() {
        for (const Gear& gear : kTen) c.bagUI().addEquipToBag(record(gear), false);
    }
    const GearRecord& stored(long long eid) { return user.userEquips.at(eid); }
    BagSelect* picker() { return c.dialogManager().findDialog<BagSelect>(); }
    bool shown() { return picker() && picker()->isShown(); }
    std::shared_ptr<engine::ui::ListView> list() { return picker()->ui.listView("equip_list"); }
    // The row of the listed gear.
    std::shared_ptr<engine::ui::Widget> row(long long eid) {
        const auto& order = picker()->equipsList;
        auto at = std::find(order.begin(), order.end(), eid);
        if (at == order.end()) return nullptr;
        return list()->getItem(static_cast<std::size_t>(at - order.begin()));
    }
    // The marks on a row: its texts outside the layout's own widgets.
    std::vector<std::string> marks(long long eid) {
        std::vector<std::string> out;
        for (const auto& child : row(eid)->getChildren())
            if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(child)) out.push_back(t->getString());
        return out;
    }
    std::shared_ptr<engine::ui::CheckBox> tick(long long eid) {
        return std::dynamic_pointer_cast<engine::ui::CheckBox>(game::ui_(row(eid), "chk_box"));
    }
    // Scrolls the widget into view and taps it.
    void tap(const std::shared_ptr<engine::ui::Widget>& w) {
        ASSERT_TRUE(w);
        auto l = list();
        engine::Vec2 top = w->convertToWorldSpace({0, w->getContentSize().height});
        engine::Vec2 viewTop = l->convertToWorldSpace({0, l->getContentSize().height});
        auto inner = l->getInnerContainerPosition();
        l->setInnerContainerPosition({inner.x, inner.y + viewTop.y - top.y});
        engine::Size s = w->getContentSize();
        g.tc.tapAt(w->convertToWorldSpace({s.width / 2, s.height / 2}));
        g.tc.frame();
    }
    void tapRow(long long eid) { tap(row(eid)); }
    void choose(long long eid) { tap(std::dynamic_pointer_cast<engine::ui::Widget>(game::ui_(row(eid), "btn_sell"))); }
    std::string loggedHandOver() {
        for (auto it = g.tc.log().rbegin(); it != g.tc.log().rend(); ++it)
            if (it->find("gear picker:") != std::string::npos) return it->substr(it->find("gear picker:"));
        return "";
    }
};

TEST_F(GearPicker, EachModeListsItsGearInItsOrder) {
    storeTen();
    c.gameUI().findScreen<game::PartnerUI>()->partnerlist = game::partnerListFrom(json::array({{{"partnerid", 7}, {"name", "Ayla"}}}));
    std::optional<GearRecord> chosen;
    auto wear = [&](long long cur) -> BagSelect& {
        return BagSelect::doOpenSelectEquip(c, cur, 1, 1, [&](const GearRecord& gear) { chosen = gear; });
    };
    struct Case {
        const char* what;
        std::function<void()> open;
        Eids listed;
        bool header;
    };
    const Case cases[] = {
        // Fit first, then score, artifact, template level and id.
        {"wear, empty slot", [&] { wear(0); }, {4, 7, 6, 10, 1, 2, 3}, false},
        {"wear, change", [&] { wear(4).setCurEquip(&stored(4)); }, {7, 6, 10, 1, 2, 3}, true},
        // Lower grade, then lower level.
        {"smelt", [&] { BagSelect::doOpenRonglianEquip(c); }, {3, 1, 2}, false},
        // Worn gear too; as mode 1 orders it, with the job of the last wear.
        {"transfer", [&] { BagSelect::doOpenChuanchengEquip(c, stored(4)); }, {5, 1, 2, 8, 3}, true},
        {"devour", [&] { BagSelect::doOpenTunshi(c, stored(4)); }, {9}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.open();
        ASSERT_TRUE(shown());
        EXPECT_EQ(picker()->equipsList, k.listed);
        EXPECT_EQ(list()->getItems().size(), k.listed.size());
        auto header = picker()->ui.layout("pnl_list");
        EXPECT_EQ(header->getChildrenCount(), k.header ? 2u : 1u) << "the header above the list";
        picker()->close();
    }

    // The marks of each mode replace those of the last.
    wear(0);
    EXPECT_EQ(marks(3), (std::vector<std::string>{"Class not fit"}));
    EXPECT_TRUE(marks(1).empty());
    BagSelect::doOpenRonglianEquip(c);
    EXPECT_EQ(marks(3), (std::vector<std::string>{"Provides 5 Smelt Pts"}));
    EXPECT_EQ(marks(2), (std::vector<std::string>{"Provides 10 Smelt Pts"}));
    BagSelect::doOpenChuanchengEquip(c, stored(4));
    EXPECT_EQ(marks(5), (std::vector<std::string>{"[Lead]"}));
    EXPECT_EQ(marks(8), (std::vector<std::string>{"[Ayla]"}));
    EXPECT_TRUE(marks(3).empty());
    c.gameUI().findScreen<game::PartnerUI>()->partnerlist.clear();
    BagSelect::doOpenChuanchengEquip(c, stored(4));
    EXPECT_EQ(marks(8), (std::vector<std::string>{"[Hero Gear]"}));

    // Mode 1 chooses with the button; a gear of another class is handed over like any other.
    wear(0);
    EXPECT_FALSE(tick(3)->isVisible());
    tapRow(3);
    EXPECT_TRUE(shown()) << "a tap on the row chooses nothing in mode 1";
    choose(3);
    EXPECT_FALSE(shown());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->eid, 3);
    auto sounds = g.tc.audio().effects();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "res/sound/changequip.mp3"), sounds.end());
}

TEST_F(GearPicker, AGearMoreThanTenLevelsAboveThePlayerCannotBeWorn) {
    store({{34, 30, 5, 0, 34, 1, 10, 0, "", 0, 0, 0},
           {35, 35, 5, 0, 35, 1, 10, 0, "", 0, 0, 0},
           {44, 40, 5, 0, 44, 1, 10, 0, "", 0, 0, 0},
           {45, 45, 5, 0, 45, 1, 10, 0, "", 0, 0, 0}});
    struct Case {
        long long level, job, eid;
        bool worn;
    };
    // The player's level counts for the heroes' gear too (job 2: a hero's main attribute).
    const Case cases[] = {{20, 1, 34, true}, {20, 1, 35, false}, {30, 2, 44, true}, {30, 2, 45, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.eid);
        user.ulv = k.level;
        g.tc.advance(5);  // the last refusal's message is gone
        long long got = 0;
        BagSelect::doOpenSelectEquip(c, 0, 5, k.job, [&](const GearRecord& gear) { got = gear.eid; });
        choose(k.eid);
        EXPECT_EQ(got, k.worn ? k.eid : 0);
        EXPECT_EQ(shown(), !k.worn);
        EXPECT_EQ(floatingTexts(g.tc),
                  k.worn ? std::vector<std::string>{} : std::vector<std::string>{"Cannot equip gears 10 levels higher"});
        if (shown()) picker()->close();
    }
}

TEST_F(GearPicker, SixTicksAtMostAndTheUntickedBoxesHideAtTheLimit) {
    for (long long eid = 1; eid <= 8; ++eid) store({{eid, 10, 6, 0, 10, 0, 10, 0, "", 0, 0, 0}});
    BagSelect::doOpenRonglianEquip(c);
    for (long long eid = 1; eid <= 6; ++eid) tapRow(eid);
    EXPECT_EQ(picker()->countEquip, 6);
    EXPECT_FALSE(tick(7)->isVisible());
    EXPECT_FALSE(tick(8)->isVisible());
    tapRow(7);
    EXPECT_FALSE(tick(7)->isSelected()) << "the seventh tick does nothing";
    EXPECT_EQ(picker()->countEquip, 6);

    tapRow(2);
    EXPECT_EQ(picker()->countEquip, 5);
    EXPECT_TRUE(tick(7)->isVisible());
    EXPECT_TRUE(tick(8)->isVisible());
    tapRow(8);
    EXPECT_TRUE(tick(8)->isSelected());

    // The smelting selection lasts to the next opening; transfer starts empty, with its limit of one.
    picker()->close();
    BagSelect::doOpenRonglianEquip(c);
    EXPECT_TRUE(tick(8)->isSelected());
    EXPECT_EQ(picker()->countEquip, 6);
    store({{20, 10, 6, 0, 10, 0, 10, 12, "", 0, 0, 0}});
    BagSelect::doOpenChuanchengEquip(c, stored(20));
    EXPECT_EQ(picker()->countEquip, 0);
    tapRow(1);
    tapRow(3);
    EXPECT_EQ(picker()->chosenEquips().size(), 1u);
    EXPECT_FALSE(tick(3)->isVisible());
}

TEST_F(GearPicker, TheAutoPickTakesTheLowestGradeThenTheLowestTemplateLevel) {
    // White of template level 40 before green of 10, and white 10 before white 40;
    // the gear's own level does not count.
    store({{1, 40, 6, 0, 5, 0, 10, 0, "", 0, 0, 0},
           {2, 10, 6, 0, 50, 1, 10, 0, "", 0, 0, 0},
           {3, 10, 6, 0, 50, 0, 10, 0, "", 0, 0, 0}});
    Eids handed;
    auto eids = [&](const std::vector<GearRecord>& list) {
        handed.clear();
        for (const auto& gear : list) handed.push_back(gear.eid);
    };
    BagSelect::doOpenRonglianEquip(c, eids);
    EXPECT_EQ(handed, (Eids{3, 1, 2}));
    EXPECT_FALSE(shown()) << "nothing shows";
    EXPECT_EQ(picker()->mode, BagSelect::kNone);
    // Opening the picker then shows them ticked.
    BagSelect::doOpenRonglianEquip(c);
    for (long long eid : {1, 2, 3}) EXPECT_TRUE(tick(eid)->isSelected()) << eid;

    // At most six; for devouring only the eligible artifacts, none of them the source.
    for (long long eid = 11; eid <= 17; ++eid) store({{eid, 20, 6, 0, 20, 2, 10, 0, "", 0, 0, 0}});
    BagSelect::doOpenRonglianEquip(c, eids);
    EXPECT_EQ(handed, (Eids{3, 1, 2, 11, 12, 13}));
    store({{30, 30, 6, 0, 30, 3, 10, 12, "", 0, 0, 0}, {31, 30, 6, 0, 30, 3, 10, 13, "", 1, 0, 0}});
    BagSelect::doOpenTunshi(c, stored(30), eids);
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(picker()->selectedEquipSet.empty());
}

TEST_F(GearPicker, AnEmptyListSaysWhatIsMissingAndATapClosesIt) {
    store({{1, 10, 1, 0, 10, 0, 10, 0, "", 0, 1, 0}, {2, 10, 1, 0, 10, 0, 10, 0, "", 1, 7, 0}});
    BagSelect::doOpenSelectEquip(c, 0, 1, 1, [](const GearRecord&) {});
    EXPECT_EQ(g.tc.text("lbl_message"), "No fit [Weapon],tap to close.");
    EXPECT_FALSE(list()->isTouchEnabled());
    g.tc.tap("lbl_message");
    EXPECT_FALSE(shown());
    BagSelect::doOpenRonglianEquip(c);
    EXPECT_EQ(g.tc.text("lbl_message"), "No fit gears,tap to close.");
    EXPECT_TRUE(g.tc.visible("btn_ok"));
    EXPECT_FALSE(g.tc.visible("btn_close"));
}

TEST_F(GearPicker, OkHandsOverTheTickedGearStillInTheBag) {
    store({{1, 10, 6, 0, 10, 0, 10, 0, "", 0, 0, 0}, {2, 10, 6, 0, 10, 0, 10, 0, "", 0, 0, 0}});
    BagSelect::doOpenRonglianEquip(c);
    tapRow(1);
    tapRow(2);
    c.bagUI().removeEquipFromBag(1);
    EXPECT_EQ(picker()->equipsList, (Eids{2})) << "its row left the list with it";
    g.tc.tap("btn_ok");
    EXPECT_FALSE(shown());
    // Smelting opens with the gear still in the bag.
    auto* smelting = c.dialogManager().findDialog<game::EquipRonglian>();
    ASSERT_TRUE(smelting && smelting->isShown());
    ASSERT_EQ(smelting->equips.size(), 1u);
    EXPECT_EQ(smelting->equips[0].eid, 2);
    smelting->close();
    // Transfer with nothing ticked hands over the source alone.
    BagSelect::doOpenChuanchengEquip(c, stored(2));
    g.tc.tap("btn_ok");
    EXPECT_EQ(loggedHandOver(), "gear picker: EquipChuancheng is not in this build; chosen: ");
    // Closing hands over nothing and keeps the selection.
    BagSelect::doOpenRonglianEquip(c);
    tapRow(2);
    g.tc.tap("btn_close_1");
    EXPECT_FALSE(shown());
    EXPECT_EQ(picker()->chosenEquips().size(), 1u);
    BagSelect::refreshSelectedListE(c);
    EXPECT_TRUE(picker()->chosenEquips().empty());
}

TEST_F(GearPicker, ARowIsBuiltOncePerVersionOfItsRecordAndLeavesWithIt) {
    store({{1, 10, 6, 0, 10, 0, 10, 0, "", 0, 0, 0}, {2, 10, 6, 0, 10, 0, 10, 0, "", 0, 0, 0}});
    BagSelect::doOpenRonglianEquip(c);
    auto first = row(1), second = row(2);
    picker()->close();
    BagSelect::doOpenSelectEquip(c, 0, 6, 1, [](const GearRecord&) {});
    EXPECT_EQ(row(1), first) << "the same record: the same row";
    GearRecord enhanced = stored(2);
    enhanced.uplv = 3;
    c.bagUI().updateEquip(enhanced);
    BagSelect::doOpenSelectEquip(c, 0, 6, 1, [](const GearRecord&) {});
    EXPECT_EQ(row(1), first);
    EXPECT_NE(row(2), second) << "a new version of the record: a new row";
    std::weak_ptr<engine::ui::Widget> gone = row(1);
    first.reset();
    second.reset();
    picker()->close();
    c.bagUI().removeEquipFromBag(1);
    EXPECT_TRUE(gone.expired()) << "the row went with its record";
}

}  // namespace

namespace {

// The picker as drawn, with the header and marks of mode 3 and mode 1, on the
// design screen and on a squat one.
TEST(GearPickerPicture, TheListAndItsHeaderRender) {
    for (engine::Size win : {engine::Size{640, 960}, engine::Size{768, 1024}}) {
        SCOPED_TRACE(win.width);
        InGame g(testing_support::TestClientOptions{.winSize = win});
        game::Client& c = g.client();
        c.configData().loadCfgData();
        c.gameUI().onLoadUinfo(testing_support::recordedCharacter(200001));
        c.user().userEquips.clear();
        const long long templates[] = {10101, 10102, 10103};
        for (const Gear& gear : kTen) {
            json v = {{"eid", gear.eid}, {"ceid", templates[gear.eid % 3]}, {"etype", 1},    {"lv", gear.lv},
                      {"star", gear.star}, {"uplv", gear.eid % 4},          {"p1", 5},       {"p1value", gear.score},
                      {"pstr", "1|12,4|8"}, {"advp", gear.advp},            {"euser", gear.euser},
                      {"lock", gear.lock}, {"ejob", gear.ejob},             {"encp", 16}};
            c.bagUI().addEquipToBag(GearRecord::from(v), false);
        }
        const std::string size = std::to_string(static_cast<int>(win.width));
        BagSelect::doOpenChuanchengEquip(c, c.user().userEquips.at(4));
        g.tc.advance(0.5);
        uitest::picture(g.tc, "picker-transfer-" + size + ".png");
        BagSelect::doOpenSelectEquip(c, 4, 1, c.user().ujob, [](const GearRecord&) {})
            .setCurEquip(&c.user().userEquips.at(4));
        g.tc.advance(0.5);
        uitest::picture(g.tc, "picker-wear-" + size + ".png");
    }
}

}  // namespace
