/*
 * Checks how a login reply turns into either a single key or a list of characters, and what
 * commands send in each state. UidKey::from decides by the JSON type: text and numbers become a
 * key, arrays and objects become a list, and null or a boolean gives an empty key. The user holds
 * the result, and sendCommand reads it for each command, so a character's key has to be assigned
 * before commands can carry one.
 */
#include <gtest/gtest.h>

#include "src/Model/Account.h"
#include "tests/game/logic/LogicTestUtil.h"

using namespace logictest;
using game::UidKey;

namespace {

// A list always has an empty key, even when it has no characters, so isList is what tells an empty
// list from a missing key. An object is read like an array, with its values as the entries.
TEST(UidKey, ReadsTheKeyOrTheCharacterListFromTheReply) {
    struct Case {
        json reply;
        bool list;
        std::string key;
        std::size_t characters;
    } cases[] = {
        {"key-1", false, "key-1", 0},
        {12345, false, "12345", 0},
        {nullptr, false, "", 0},
        {true, false, "", 0},
        {json::array(), true, "", 0},
        {json::array({json::array({"1001", "k1", {{"ujob", 1}}}), json::array({"1002", "k2", {{"ujob", 3}}})}), true,
         "", 2},
        {json{{"1", json::array({"1001", "k1", json::object()})}, {"2", json::array({"1002", "k2", json::object()})}},
         true, "", 2},
        // Entries of the wrong shape are read as empty entries, not as keys.
        {json::array({"not an entry", 5}), true, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        UidKey k = UidKey::from(c.reply);
        EXPECT_EQ(k.isList(), c.list);
        EXPECT_EQ(k.key(), c.key);
        EXPECT_EQ(k.characters().size(), c.characters);
    }
}

// Numbers and numeric text are interchangeable in both directions: the uid 100007 becomes text,
// while "63" and "12034.5" become numbers.
TEST(UidKey, AnEntryCarriesItsAccountKeyAndSummaryWithNumbersAsText) {
    UidKey k = UidKey::from(json::array({json::array({100007,
                                                      "k7",
                                                      {{"ujob", "2"},
                                                       {"sex", 2},
                                                       {"senior", "7"},
                                                       {"ulv", "63"},
                                                       {"uname", "Mira"},
                                                       {"zhanli", "12034.5"},
                                                       {"vip", 4}}})}));
    ASSERT_EQ(k.characters().size(), 1u);
    const auto& e = k.characters()[0];
    EXPECT_EQ(e.uid, "100007");
    EXPECT_EQ(e.key, "k7");
    EXPECT_EQ(e.summary.ujob, 2);
    EXPECT_EQ(e.summary.sex, 2);
    EXPECT_EQ(e.summary.senior, 7);
    EXPECT_EQ(e.summary.ulv, 63);
    EXPECT_EQ(e.summary.uname, "Mira");
    EXPECT_DOUBLE_EQ(e.summary.zhanli, 12034.5);
    EXPECT_EQ(e.summary.vip, 4);
}

TEST(UidKey, WhileTheListIsHeldNoCommandCarriesItAsTheKey) {
    TestClient tc;
    toLogin(tc);
    signIn(tc);
    auto& user = tc.client().user();
    user.uidkey = UidKey::from(json::array({json::array({"1001", "k1", json::object()})}));
    // A held list does not compare equal to an empty key, although the commands send an empty one.
    EXPECT_FALSE(user.uidkey == "");
    tc.client().sendCommand("getBag", [](const json&) {});
    // Assigning a plain key replaces the list. Both commands go out in the same frame, yet getBag
    // still carries the empty key, because the form is filled when sendCommand is called and not
    // when it is sent.
    user.uidkey = user.uidkey.characters().at(0).key;
    tc.client().sendCommand("getEquip", [](const json&) {});
    tc.frame();
    EXPECT_EQ(tc.server().received("getBag").at(0).form["uidkey"], "");
    EXPECT_EQ(tc.server().received("getEquip").at(0).form["uidkey"], "k1");
    EXPECT_TRUE(user.uidkey == "k1");
}

}  // namespace
