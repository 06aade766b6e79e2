// Hero skills as the player sees them: the rows and their lock boxes, the
// refresh price, the locks kept on the device per hero and main attribute.
#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "src/Model/HeroSkillLocks.h"
#include "src/UI/Dialog/PartnerSkill.h"
#include "tests/game/ui/heroes/HeroDialogsFixture.h"
#include "tests/support/Legibility.h"

namespace {

using herotest::json;
using testing_support::alertText;
using testing_support::floatingTexts;

TEST(HeroSkillLocks, TheStoredTextAndThePrice) {
    struct Case {
        const char* stored;
        game::SkillLocks locks;
    };
    // Each slot takes three digits, so 000101000000 reads as 000, 101, 000, 000. A shorter number
    // fills from the right: 205 lands in the fourth slot. Empty, non-numeric, negative and
    // overflowing texts all give four open slots.
    for (const Case& c : {Case{"000101000000", {0, 101, 0, 0}}, Case{"101102103104", {101, 102, 103, 104}},
                          Case{"", {0, 0, 0, 0}}, Case{"abc", {0, 0, 0, 0}}, Case{"-5", {0, 0, 0, 0}},
                          Case{"205", {0, 0, 0, 205}}, Case{"1e400", {0, 0, 0, 0}}}) {
        EXPECT_EQ(game::decodeSkillLocks(c.stored), c.locks) << c.stored;
    }
    EXPECT_EQ(game::encodeSkillLocks({0, 101, 0, 0}), "000101000000");
    // 7 is padded to 007, while 2011 and -1 do not fit three digits and become 000, so 305 keeps
    // its place in the fourth slot.
    EXPECT_EQ(game::encodeSkillLocks({7, 2011, -1, 305}), "007000000305") << "no slot shifts another";
    // The key joins hero id and main attribute without a separator.
    EXPECT_EQ(game::skillLockKey(57, 2), "lock572");

    struct Price {
        long long n, locked, gems;
    };
    // The rows fit a base times one plus the locks: the base is 0 at n 3, 10 at 4 and 6, 20 at 7
    // and 11, 30 at 12 and 40 at 27. So 7 with 2 locks costs 20 * 3 = 60.
    for (const Price& p : {Price{3, 4, 0}, Price{4, 0, 10}, Price{4, 1, 20}, Price{6, 4, 50}, Price{7, 1, 40},
                           Price{7, 2, 60}, Price{11, 0, 20}, Price{12, 1, 60}, Price{27, 4, 200}}) {
        EXPECT_EQ(game::heroSkillPrice(p.n, p.locked), p.gems) << p.n << " " << p.locked;
    }
}

struct HeroSkills : herotest::HeroDialogs {
    // Valid only once the skill dialog has been opened, as the lookup is dereferenced directly.
    game::PartnerSkill& dialog() { return *dialogs.findDialog<game::PartnerSkill>(); }
    void setStored(const std::string& key, const std::string& value) { g.tc.store().setStringForKey(key, value); }
    std::vector<std::string> infos() {
        std::vector<std::string> out;
        for (auto& item : dialog().ui.listView("list_skill")->getItems())
            if (auto info = item->getChildByName("txt_info"))
                out.push_back(std::dynamic_pointer_cast<engine::ui::Text>(info)->getString());
        return out;
    }
    // Looks the row up in the current list on each call; a row past the end throws from at().
    std::shared_ptr<engine::ui::CheckBox> box(std::size_t row) {
        auto items = dialog().ui.listView("list_skill")->getItems();
        return std::dynamic_pointer_cast<engine::ui::CheckBox>(items.at(row)->getChildByName("checkbox"));
    }
    void SetUp() override {
        HeroDialogs::SetUp();
        auto& cfg = g.client().configData();
        for (long long sid : {101, 102, 103}) {
            cfg.cfg_skill[sid].sid = sid;
            cfg.cfg_skill[sid].sname = "Skill " + std::to_string(sid);
            cfg.cfg_skill[sid].tips = "Tip " + std::to_string(sid);
        }
        // Needs the roster loaded by the base SetUp, and has to come before the dialog is opened.
        heroes.findPartner(2001)->skill = "101,102,103";
    }
};

TEST_F(HeroSkills, RowsLocksAndPrice) {
    // Seven refreshes set a base of 20: the one stored lock makes it 40, and ticking a second box
    // makes it 60.
    user.partnerskill = 7;
    setStored("lock20011", "000102000000");
    setStored("lock20021", "101000000000");
    tap("btn_partner_skill");
    EXPECT_EQ(dialog().type, 1);
    // Three skills fill the first rows; the player is level 30, so the fourth shows its unlock
    // level instead.
    EXPECT_EQ(infos(), (std::vector<std::string>{"Tip 101", "Tip 102", "Tip 103", "Unlocks at Lv.35"}));
    EXPECT_FALSE(box(0)->isSelected());
    EXPECT_TRUE(box(1)->isSelected()) << "slot 2 of this hero's key";
    EXPECT_EQ(text("lbl_number"), "Refresh: 40 Gems");
    testing_support::shot(g.tc, "hero-skills");
    tapWidget(box(0));
    EXPECT_EQ(text("lbl_number"), "Refresh: 60 Gems");

    // Closing without a refresh stores the locks of the opening, not the ticks.
    tap("btn_close");
    EXPECT_EQ(g.tc.store().getStringForKey("lock20011"), "000102000000");
    EXPECT_EQ(g.tc.store().getStringForKey("lock20021"), "101000000000") << "another hero's key";
}

TEST_F(HeroSkills, ARefreshSendsTheLocksAndStoresThem) {
    user.partnerskill = 4;
    tap("btn_partner_skill");
    EXPECT_EQ(text("lbl_number"), "Refresh: 10 Gems");
    tapWidget(box(1));
    tap("btn_refresh");
    ASSERT_TRUE(alertText(g.tc));
    EXPECT_EQ(*alertText(g.tc), "Refreshing costs 20 Gems, are you sure?") << "with the lock ticked";
    // The new skills keep 102 in second place, where the lock was ticked.
    g.tc.server().replyOnly("getPartnerskill", json::array({1, json::array({1, "103,102"})}));
    // Counted before confirming, so that only requests caused by the refresh make the difference.
    const std::size_t uinfo = sent("getUinfo");
    tap("btn_yes");
    // The hero id goes with four slots: the ticked second row sends its skill id 102, the others
    // 0.
    EXPECT_EQ(lastParam("getPartnerskill"), json::array({2001, json::array({0, 102, 0, 0})}));
    EXPECT_EQ(heroes.findPartner(2001)->skill, "103,102");
    EXPECT_EQ(user.partnerskill, 5);
    EXPECT_EQ(g.tc.store().getStringForKey("lock20011"), "000102000000");
    EXPECT_EQ(sent("getUinfo"), uinfo + 1) << "the record is read again";
    // Two skills leave the third row open but empty, and the fourth is still closed by level.
    EXPECT_EQ(infos(), (std::vector<std::string>{"Tip 103", "Tip 102", "Activated. Refresh to get new skills.",
                                                 "Unlocks at Lv.35"}));
    EXPECT_TRUE(box(1)->isSelected());

    // A refusal keeps the hero's skills and the stored locks.
    tapWidget(box(1));
    g.tc.server().replyOnly("getPartnerskill", json::array({1, json::array({0, "Not enough Gems!"})}));
    tap("btn_refresh");
    tap("btn_yes");
    EXPECT_EQ(floatingTexts(g.tc).back(), "Not enough Gems!");
    EXPECT_EQ(heroes.findPartner(2001)->skill, "103,102");
    EXPECT_EQ(g.tc.store().getStringForKey("lock20011"), "000102000000");
    EXPECT_EQ(user.partnerskill, 5);
}

TEST_F(HeroSkills, OddSkillTextsShowEmptyRowsOrTheStoredLocks) {
    user.partnerskill = 3;
    heroes.findPartner(2001)->skill = "";
    tap("btn_partner_skill");
    EXPECT_EQ(text("lbl_number"), "Refresh: Free");
    EXPECT_EQ(infos(), (std::vector<std::string>{"Activated. Refresh to get new skills.",
                                                 "Activated. Refresh to get new skills.",
                                                 "Activated. Refresh to get new skills.", "Unlocks at Lv.35"}));
    tap("btn_close");
    // A first id of 999 or more: the stored lock ids stand for the skills.
    heroes.findPartner(2001)->skill = "2011,102";
    // The slots read 103, 000, 101, 000, so the second row is empty although the hero's own text
    // has 102 there.
    setStored("lock20011", "103000101000");
    tap("btn_partner_skill");
    EXPECT_EQ(infos(), (std::vector<std::string>{"Tip 103", "Activated. Refresh to get new skills.", "Tip 101",
                                                 "Unlocks at Lv.35"}));
}

}  // namespace
