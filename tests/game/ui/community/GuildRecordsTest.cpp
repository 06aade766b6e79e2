// The guild records read every reply without fault: numbers from numbers or
// numeric text, anything missing or malformed as nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/Model/Club.h"

namespace {

using json = nlohmann::json;

// Builds one value of each record kind with numbers sent partly as numbers and partly as text, so
// that both spellings have to give the same kind of field. Besides the values it pins the index
// base of the numbered fields and which rows a list keeps.
TEST(GuildRecords, NumbersComeFromNumbersOrNumericText) {
    // cid, signleft, score, citem6 and cskill1 are text here, the other values plain numbers. "-1"
    // must keep its sign, and tempscore must keep its fraction.
    auto membership = game::ClubRecord::from(
        {{"cid", "1007"}, {"state", 1000}, {"signleft", "-1"}, {"buff", 3}, {"bossts", 1}, {"tempscore", 250.5},
         {"score", "1200"}, {"totalscore", 4800}, {"citem1", 2}, {"citem6", "1"}, {"cskill1", "102"}, {"cskill8", 805},
         {"gid", 1002}});
    EXPECT_EQ(membership.cid, 1007);
    EXPECT_EQ(membership.state, game::kClubMaster);
    EXPECT_EQ(membership.signleft, -1);
    EXPECT_EQ(membership.buff, 3);
    EXPECT_EQ(membership.bossts, 1);
    EXPECT_EQ(membership.tempscore, 250.5);
    EXPECT_EQ(membership.score, 1200);
    EXPECT_EQ(membership.totalscore, 4800);
    // The numbered keys count from 1 and the array from 0: citem1 lands at index 0 and citem6 at
    // index 5, while the four keys that were not sent leave 0.
    EXPECT_EQ(membership.citem, (std::array<long long, 6>{2, 0, 0, 0, 0, 1}));
    EXPECT_EQ(membership.cskillOf(1), 102);
    EXPECT_EQ(membership.cskillOf(8), 805);
    for (int line : {0, 2, 9, -1}) EXPECT_EQ(membership.cskillOf(line), 0) << line;
    EXPECT_EQ(membership.gid, 1002);

    auto guild = game::ClubInfoRecord::from({{"cid", 1007},      {"cname", "Dawnguard"}, {"clv", "6"},
                                             {"count", 30},      {"maxcount", "35"},     {"exp", "120000"},
                                             {"note", "Boss at eight."}, {"zhanli", 12000.5}, {"cactive", 5400},
                                             {"cmoney", "18200"}, {"schoollv", 8},        {"shoplv", 4},
                                             {"bosslv", 15},     {"bosshp", "90000"},    {"bosstemphp", 4500},
                                             {"bossleft", "3600"}, {"freeboss", 2}});
    EXPECT_EQ(guild.cid, 1007);
    EXPECT_EQ(guild.cname, "Dawnguard");
    EXPECT_EQ(guild.clv, 6);
    EXPECT_EQ(guild.count, 30);
    EXPECT_EQ(guild.maxcount, 35);
    EXPECT_EQ(guild.exp, 120000);
    EXPECT_EQ(guild.note, "Boss at eight.");
    EXPECT_EQ(guild.zhanli, 12000.5);
    EXPECT_EQ(guild.cactive, 5400);
    EXPECT_EQ(guild.cmoney, 18200);
    EXPECT_EQ(guild.schoollv, 8);
    EXPECT_EQ(guild.shoplv, 4);
    EXPECT_EQ(guild.bosslv, 15);
    EXPECT_EQ(guild.bosshp, 90000);
    EXPECT_EQ(guild.bosstemphp, 4500);
    EXPECT_EQ(guild.bossleft, 3600);
    EXPECT_EQ(guild.freeboss, 2);

    // Lists come as arrays or as objects keyed "1", "2", ...; rows that are no objects are left out.
    const json rows = {{"1", {{"cid", "12"}, {"cname", "Ember Court"}, {"clv", 5}, {"count", "27"},
                              {"maxcount", 30}, {"zhanli", "5200"}}},
                       {"2", "junk"},
                       {"3", {{"cid", 20}, {"cname", 1020}}}};
    auto list = game::ClubListRow::listFrom(rows);
    // Asserted, not expected, because the lines below index the list. Three entries went in; the
    // text under "2" is dropped, so list[1] is the entry keyed "3".
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].cid, 12);
    EXPECT_EQ(list[0].cname, "Ember Court");
    EXPECT_EQ(list[0].clv, 5);
    EXPECT_EQ(list[0].count, 27);
    EXPECT_EQ(list[0].maxcount, 30);
    EXPECT_EQ(list[0].zhanli, 5200);
    EXPECT_EQ(list[1].cname, "1020") << "a name sent as a number reads as its digits";

    // The same rule for the array form: the bare 7 is no object and leaves one row.
    auto ranking = game::ClubRankRow::listFrom(
        json::array({{{"clv", "6"}, {"uname", "Ironwood"}, {"cname", "Dawnguard"}, {"cid", "1007"}}, 7}));
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_EQ(ranking[0].clv, 6);
    EXPECT_EQ(ranking[0].uname, "Ironwood");
    EXPECT_EQ(ranking[0].cname, "Dawnguard");
    EXPECT_EQ(ranking[0].cid, 1007);
}

TEST(GuildRecords, BadRepliesReadAsNothing) {
    // Five values of the wrong overall shape, then an object whose fields are wrong one by one.
    // "12abc" starts like a number but must not read as 12, and "1e999" is written as a number yet
    // is too large for a double; both have to end as 0.
    const json bad[] = {
        json(),
        json("text"),
        json(7),
        json::array({1, 2}),
        json::object(),
        json::object({{"cid", "12abc"},
                      {"state", json::array({1000})},
                      {"signleft", json::object()},
                      {"cskill3", "x"},
                      {"citem1", nullptr},
                      {"cname", nullptr},
                      {"note", json::array({"a"})},
                      {"clv", "1e999"},
                      {"zhanli", "power"},
                      {"uname", json::object()}}),
    };
    for (const json& v : bad) {
        // Names the failing reply in the output, since the checks below are the same for all six.
        SCOPED_TRACE(v.dump());
        auto membership = game::ClubRecord::from(v);
        EXPECT_EQ(membership.cid, 0);
        EXPECT_EQ(membership.state, 0);
        EXPECT_EQ(membership.signleft, 0);
        EXPECT_EQ(membership.cskillOf(3), 0);
        EXPECT_EQ(membership.citem[0], 0);
        auto guild = game::ClubInfoRecord::from(v);
        EXPECT_EQ(guild.cname, "");
        EXPECT_EQ(guild.note, "");
        EXPECT_EQ(guild.clv, 0);
        EXPECT_EQ(guild.zhanli, 0);
        auto row = game::ClubListRow::from(v);
        EXPECT_EQ(row.cid, 0);
        EXPECT_EQ(row.zhanli, 0);
        EXPECT_EQ(game::ClubRankRow::from(v).uname, "");
        // A list of anything but objects holds no rows.
        EXPECT_TRUE(game::ClubListRow::listFrom(v).empty());
        // The last value is itself an object and holds empty objects under signleft and uname.
        // Those must not be taken for rows either.
        EXPECT_TRUE(game::ClubRankRow::listFrom(v).empty());
    }
}

}  // namespace
