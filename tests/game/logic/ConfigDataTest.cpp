/*
 * Loads the static tables from JSON and checks the typed rows, the values derived from them and
 * what happens when a file is missing or damaged. Text comes in by two routes: loadCfgData reads a
 * file, where a copy in the download directory shadows the packaged one, and runs inside the
 * client's error trap, while loadCfgText takes a string directly and lets errors escape as
 * exceptions. A successful file load sets cfgInited and is not repeated. A failed one must leave
 * the tables empty and the flag unset so that another press can try again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "src/ConfigData.h"
#include "src/Functions.h"
#include "src/ScriptError.h"
#include "tests/game/logic/LogicTestUtil.h"

using namespace logictest;
using game::ConfigData;

namespace {

// If the file cannot be opened the result is an empty string and no error, so a caller that
// depends on real content has to check its size.
std::string packagedSample() {
    std::ifstream in(std::filesystem::path(IDLE_RESOURCE_ROOT) / ConfigData::kCfgFile, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A resource root of its own whose packaged static tables file holds `text`.
struct PackagedRoot {
    explicit PackagedRoot(const std::string& text) {
        // The process id separates test processes running at the same time and the counter
        // separates roots within one process, so no two share a directory.
        static int made = 0;
        dir = std::filesystem::temp_directory_path() /
              ("cfg-root-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        // An output stream does not create directories, so without this step the file would
        // silently not be written.
        std::filesystem::create_directories(dir / "src/cfg");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a client can read it.
        std::ofstream(dir / ConfigData::kCfgFile, std::ios::binary) << text;
    }
    ~PackagedRoot() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// cd refers into tc, so tc has to be declared first and the reference holds only while tc keeps
// the same client.
struct ConfigDataTest : ::testing::Test {
    TestClient tc;
    ConfigData& cd = tc.client().configData();

    // A file in the download directory shadows the packaged one.
    static void tcWrite(TestClient& c, const std::string& text) {
        auto dir = std::filesystem::path(game::downloadDir(c.client())) / "src/cfg";
        c.engine().files().createDirectory(dir);
        // A failed assertion here returns from this helper only, and the calling test goes on with
        // its failure recorded.
        ASSERT_TRUE(c.engine().files().writeStringToFile(text, dir / "cfg.json"));
    }
    void writeCfg(const std::string& text) { tcWrite(tc, text); }
    void writeCfg(const json& j) { writeCfg(j.dump()); }
    // A press of the login button: the loader runs inside the error trap.
    void press() {
        // An error ends in the log and not in the test, so callers judge a press by cfgInited and
        // the logged lines.
        tc.client().guarded([&] { cd.loadCfgData(); }, false);
    }
    // Two-level tables count only their outer keys, so the sum is good for telling empty from
    // filled but is not an exact number of rows.
    std::size_t loadedRows() const {
        return cd.cfg_equip.size() + cd.cfg_skill.size() + cd.cfg_map.size() + cd.cfg_userlv.size() +
               cd.cfg_vip.size() + cd.cfg_chenghao.size() + cd.cfg_tower.size() + cd.cfg_buy_coin.size() +
               cd.cfg_item.size() + cd.cfg_gem.size() + cd.cfg_club_skill.size() + cd.cfg_gboss.size() +
               cd.cfg_war.size() + cd.cfg_element.size() + cd.cfg_buff.size() + cd.cfg_enchant.size() +
               cd.cfg_task.size() + cd.cfg_build.size() + cd.cfg_research.size() + cd.cfg_equip_prop.size();
    }
};

// Map ids run from 1 in the order of the list. {1, 1, 2} gives maps 1 and 2 in world 1 and map 3
// in world 2.
json mapsOfWorlds(const std::vector<int>& worlds) {
    json maps = json::object();
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        auto mid = std::to_string(i + 1);
        maps[mid] = {{"mid", mid}, {"mname", "Map " + mid}, {"wid", worlds[i]}};
    }
    return maps;
}

TEST_F(ConfigDataTest, PackagedSampleFillsEveryTable) {
    press();
    ASSERT_TRUE(cd.cfgInited);
    EXPECT_FALSE(tc.logged("ERROR"));
    // A section absent from the file is logged and not treated as an error, so this line is what
    // proves that none was missing.
    EXPECT_FALSE(tc.logged("no section"));
    EXPECT_EQ(cd.cfg_vip_max, 15);
    // Sixteen rows with a highest level of 15 leave room for level 0.
    EXPECT_EQ(cd.cfg_vip.size(), 16u);
    EXPECT_EQ(tc.client().user().maxulv, 120);  // levels 1..100 leave the cap
    EXPECT_EQ(cd.cfg_userlv.rbegin()->first, 100);

    // Gear for every slot of every job, items of every kind the client treats apart.
    std::set<std::pair<long long, long long>> slotJob;
    // Collecting the pairs first turns the question of whether a slot has gear for a job into a
    // simple lookup.
    for (const auto& [eid, e] : cd.cfg_equip) slotJob.insert({e.etype, e.ejob});
    for (const auto& [slot, name] : cd.cfg_equip_etype)
        for (int job : {1, 2, 3})
            EXPECT_TRUE(slotJob.count({slot, job}) || slotJob.count({slot, 0})) << name << " job " << job;
    std::set<long long> itemTypes;
    for (const auto& [id, item] : cd.cfg_item) itemTypes.insert(item.type);
    EXPECT_TRUE(itemTypes.count(2) && itemTypes.count(3) && itemTypes.count(4));
    for (long long id : {1, 2, 3, 5, 6, 11, 18, 31, 21}) EXPECT_TRUE(game::findRow(cd.cfg_item, id)) << id;
    // A rune's id is the four-digit skill it teaches; every gem is an item.
    for (const auto& [id, item] : cd.cfg_item) {
        if (item.type == 3) {
            EXPECT_TRUE(game::findRow(cd.cfg_skill, id)) << id;
        }
    }
    for (const auto& [id, gem] : cd.cfg_gem) EXPECT_TRUE(game::findRow(cd.cfg_item, id)) << id;
    // Skills name existing buffs; each slot has its three enchantments.
    for (const auto& [sid, s] : cd.cfg_skill) {
        // A buffid of 0 means the skill has no buff, so there is nothing to look up.
        if (s.buffid) {
            EXPECT_TRUE(game::findRow(cd.cfg_buff, s.buffid)) << sid;
        }
    }
    // The index operator creates an empty entry for a slot without rows, so a missing slot shows
    // as size 0 with its name and not as an exception.
    for (const auto& [slot, name] : cd.cfg_equip_etype) EXPECT_EQ(cd.cfg_enchant[slot].size(), 3u) << name;

    // Four worlds of 3, 3, 2 and 4 maps.
    std::vector<int> first;
    for (const auto& [mid, m] : cd.cfg_map) first.push_back(m.isFirst);
    EXPECT_EQ(first, (std::vector<int>{1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0}));
}

TEST_F(ConfigDataTest, NumbersMayComeAsTextAndTextsAsNumbers) {
    writeCfg(json{
        {"cfg_item",
         {{"k1", {{"itemid", "71"}, {"name", "Double EXP Card"}, {"type", " 4 "}, {"lv", "2.9"}, {"imgs", "+71"}}},
          {"k2", {{"itemid", 72}, {"name", 2024}, {"desc", 1.5}, {"type", "rune"}, {"lv", true}, {"imgs", {1}}}},
          {"k3", {{"itemid", 18446744073709551615ull}, {"name", "Huge"}, {"type", "-3"}, {"lv", 1e300}}}}},
        {"cfg_map", json::array({{{"mid", "1"}, {"mname", "Forest"}, {"minlv", "9"}, {"rate", "12.5"}, {"wid", "1"}}})},
        {"cfg_vip", {{"0", {{"vip", "0"}, {"pay", "0"}}}, {"1", {{"vip", "1"}, {"pay", "60"}, {"quickpve", "3"}}}}},
    });
    press();
    ASSERT_TRUE(cd.cfgInited);

    // The row is found under its itemid. The outer key k1 plays no part.
    const auto& card = cd.cfg_item.at(71);
    EXPECT_EQ(card.name, "Double EXP Card");
    // Blanks around the digits are ignored.
    EXPECT_EQ(card.type, 4);
    EXPECT_EQ(card.lv, 2);  // whole numbers are truncated
    // A leading plus sign is accepted.
    EXPECT_EQ(card.imgs, 71);
    EXPECT_EQ(card.desc, "");  // missing

    const auto& odd = cd.cfg_item.at(72);
    EXPECT_EQ(odd.name, "2024");
    EXPECT_EQ(odd.desc, "1.5");
    EXPECT_EQ(odd.type, 0);  // not numeric
    // A boolean true reads as 1, while the list given for imgs below counts as no number and reads
    // as 0.
    EXPECT_EQ(odd.lv, 1);
    EXPECT_EQ(odd.imgs, 0);

    // The id in the file is the largest unsigned 64-bit value. It is clamped to the signed
    // maximum, not wrapped to -1, and the row is stored under the clamped key. The level of 1e300
    // is clamped in the same way.
    const auto& huge = cd.cfg_item.at(INT64_MAX);
    EXPECT_EQ(huge.type, -3);
    EXPECT_EQ(huge.lv, INT64_MAX);

    const auto& forest = cd.cfg_map.at(1);
    EXPECT_EQ(forest.minlv, 9);
    EXPECT_DOUBLE_EQ(forest.rate, 12.5);
    EXPECT_EQ(forest.isFirst, 1);
    EXPECT_EQ(cd.cfg_vip.at(1).quickpve, 3);
    EXPECT_EQ(cd.cfg_vip_max, 1);
    // The file has just three sections, yet the load succeeded: a missing table costs a log line
    // and stays empty.
    EXPECT_TRUE(tc.logged("static tables: no section cfg_equip"));
}

TEST_F(ConfigDataTest, FileIsReadOncePerRun) {
    writeCfg(json{{"cfg_item", {{"1", {{"itemid", 1}, {"name", "Gold"}}}}}});
    press();
    ASSERT_TRUE(cd.cfgInited);
    // A second press reads nothing: neither a changed file nor a broken one matters.
    writeCfg(json{{"cfg_item", {{"1", {{"itemid", 1}, {"name", "Changed"}}}}}});
    press();
    // The explicit std::string picks the raw-text overload. A bare literal converts equally well
    // to json and to std::string, so the call would be ambiguous.
    writeCfg(std::string("{ broken"));
    press();
    // Had the last press read the file, its broken text would have logged an error, and the middle
    // press would have renamed the item.
    EXPECT_FALSE(tc.logged("ERROR"));
    EXPECT_EQ(cd.cfg_item.at(1).name, "Gold");
}

TEST_F(ConfigDataTest, LevelTableRaisesTheCapOnly) {
    struct Case {
        int highest;
        long long maxulv;
    } cases[] = {{100, 120}, {110, 120}, {120, 120}, {130, 130}};
    auto& user = tc.client().user();
    for (const auto& c : cases) {
        // The table can raise the cap but not lower it, so a value left by an earlier case would
        // hide a wrong result.
        user.maxulv = 120;
        json levels = json::object();
        for (int lv = 1; lv <= c.highest; ++lv)
            levels[std::to_string(lv)] = {{"lv", std::to_string(lv)}, {"allexp", lv * 100}, {"maxexp", lv * 100 + 100}};
        cd.loadCfgText(json{{"cfg_exp", levels}}.dump());
        // The cap is the larger of 120 and the highest level: 110 leaves it at 120, and 130 lifts
        // it to 130.
        EXPECT_EQ(user.maxulv, c.maxulv) << c.highest;
        EXPECT_EQ(user.getMaxUlv(), c.maxulv) << c.highest;
        EXPECT_DOUBLE_EQ(cd.cfg_userlv.at(c.highest).maxexp, c.highest * 100 + 100);
    }
}

TEST_F(ConfigDataTest, IsFirstMarksTheFirstMapOfEachWorld) {
    struct Case {
        std::vector<int> worlds;
        std::vector<int> isFirst;
    } cases[] = {
        {{1, 1, 2, 3, 3}, {1, 0, 0, 1, 0}},  // a one-map world inside the list gets 0
        {{1, 1, 2}, {1, 0, 1}},              // the last map in a world of its own gets 1
        {{1}, {1}},
        {{1, 2, 2, 2}, {1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        // Each load replaces the previous tables, otherwise maps from the longer first case would
        // remain in the shorter ones.
        cd.loadCfgText(json{{"cfg_map", mapsOfWorlds(c.worlds)}}.dump());
        std::vector<int> got;
        for (const auto& [mid, m] : cd.cfg_map) got.push_back(m.isFirst);
        // A map gets 1 when it opens a world that goes on with the next id, and the first and last
        // map of the run also get 1 if they are alone in their world. In {1, 2, 2, 2}, map 1 is
        // alone and gets 1 as the start of the list, map 2 gets 1, and the other two get 0.
        EXPECT_EQ(got, c.isFirst) << ::testing::PrintToString(c.worlds);
        long long n = static_cast<long long>(c.worlds.size());
        // isFirst takes the number of maps in the run and a map id counted from 1, hence the shift
        // by one into the expected list. It must agree with the value stored in the row.
        for (long long m = 1; m <= n; ++m) EXPECT_EQ(cd.isFirst(n, m), c.isFirst[m - 1]);
    }
    // Maps past a gap are not among maps 1..n: n counts 1..3 here.
    auto gap = mapsOfWorlds({1, 1, 2, 2, 2});
    gap.erase("4");
    cd.loadCfgText(json{{"cfg_map", gap}}.dump());
    EXPECT_EQ(cd.cfg_map.at(3).isFirst, 1);  // the last of maps 1..3
    // Map 5 has no neighbour at id 4 or 6 and lies outside the run, so it does not count as the
    // start of its world.
    EXPECT_EQ(cd.cfg_map.at(5).isFirst, 0);

    // Ids at the ends of the key range have no neighbour beyond them: the
    // lowest starts a world shared with the next id, the highest is alone.
    cd.loadCfgText(json{{"cfg_map",
                         {{"a", {{"mid", "-9223372036854775808"}, {"wid", 1}}},
                          {"b", {{"mid", "-9223372036854775807"}, {"wid", 1}}},
                          {"c", {{"mid", "9223372036854775807"}, {"wid", 1}}}}}}
                       .dump());
    EXPECT_EQ(cd.cfg_map.at(INT64_MIN).isFirst, 1);
    EXPECT_EQ(cd.cfg_map.at(INT64_MAX).isFirst, 0);
    // No map has id 1, so the run counted from 1 is empty and the first argument is 0.
    EXPECT_EQ(cd.isFirst(0, INT64_MIN), 1);
    EXPECT_EQ(cd.isFirst(0, INT64_MAX), 0);
}

TEST_F(ConfigDataTest, TwoLevelTablesListsAndPropRows) {
    cd.loadCfgText(json{
        {"cfg_enchant",
         {{"a", {{"etype", "1"}, {"type", "40"}, {"des", "Max DMG"}, {"value", "100|200|350|500"}}},
          {"b", {{"etype", 1}, {"type", 39}, {"des", "Min DMG"}, {"value", 250}}},
          {"c", {{"etype", "14"}, {"type", "38"}, {"des", "CRI"}, {"value", "10|x|30|"}}}}},
        {"cfg_build", json::array({{{"id", "2"}, {"level", "1"}, {"cost", "1|20000,41|1"}, {"ts", "600"}},
                                   {{"id", "2"}, {"level", "2"}, {"cost", "1|40000,41|2"}, {"ts", 2400}},
                                   {{"id", "5"}, {"level", "1"}, {"cost", "1|100000"}, {"ts", 600}}})},
        {"cfg_buy_coin",
         {{"10", {{"min", 11}, {"max", 999}, {"price", 80}}},
          {"2", {{"min", "2"}, {"max", "10"}, {"price", "20"}}},
          {"1", {{"min", 1}, {"max", 1}, {"coin", "1000"}, {"price", 0}}}}},
        {"cfg_propname",
         {{"1", {{"nid", "1"}, {"name", "STR"}, {"ntype", "1"}, {"nvalue", 0}, {"des", "Strength"}}},
          {"41", {{"nid", 41}, {"name", "STR Bonus"}, {"ntype", 2}, {"nvalue", "80"}, {"des", "Raises STR"}}},
          {"99", {{"nid", 99}, {"name", "Odd"}, {"ntype", 3}}}}},
    }
                       .dump());

    ASSERT_EQ(cd.cfg_enchant.size(), 2u);
    // One row gives etype as text and the other as a number, and both land under slot 1.
    ASSERT_EQ(cd.cfg_enchant.at(1).size(), 2u);
    EXPECT_EQ(cd.cfg_enchant.at(1).begin()->first, 39);  // ascending by type
    EXPECT_EQ(cd.cfg_enchant.at(1).at(40).lvArr, (std::vector<double>{100, 200, 350, 500}));
    // A value given as a plain number becomes a list of one.
    EXPECT_EQ(cd.cfg_enchant.at(1).at(39).lvArr, (std::vector<double>{250}));
    // Splitting 10|x|30| gives four pieces. The x and the empty last piece each read as 0 and are
    // kept, so the later values do not move to another position.
    EXPECT_EQ(cd.cfg_enchant.at(14).at(38).lvArr, (std::vector<double>{10, 0, 30, 0}));
    EXPECT_EQ(cd.cfg_enchant.at(14).at(38).des, "CRI");

    ASSERT_EQ(cd.cfg_build.size(), 2u);
    // The flat list is grouped by id and then by level: two rows share id 2, while id 5 has one.
    EXPECT_EQ(cd.cfg_build.at(2).size(), 2u);
    EXPECT_EQ(cd.cfg_build.at(2).at(2).cost, "1|40000,41|2");
    EXPECT_DOUBLE_EQ(cd.cfg_build.at(2).at(1).ts, 600);
    EXPECT_EQ(cd.cfg_build.at(5).at(1).cost, "1|100000");

    // A list in the order of its keys read as numbers.
    ASSERT_EQ(cd.cfg_buy_coin.size(), 3u);
    EXPECT_EQ(cd.cfg_buy_coin[0].max, 1);
    EXPECT_DOUBLE_EQ(cd.cfg_buy_coin[0].coin, 1000);
    // The keys are 1, 2 and 10. Sorted as text, 10 would come before 2 and this entry would have a
    // min of 11.
    EXPECT_EQ(cd.cfg_buy_coin[1].min, 2);
    EXPECT_DOUBLE_EQ(cd.cfg_buy_coin[2].price, 80);

    const auto& str = cd.cfg_equip_prop.at(1);
    EXPECT_EQ(str.name, "STR");
    EXPECT_EQ(str.ntype, 1);
    EXPECT_EQ(str.format, "%+d");
    EXPECT_EQ(str.des, "Strength");
    const auto& pct = cd.cfg_equip_prop.at(41);
    // An ntype of 2 selects a percentage with one decimal, so 80 would print as +80.0%. An ntype
    // of 1 prints a signed whole number.
    EXPECT_EQ(pct.format, "%+.1f%%");
    EXPECT_DOUBLE_EQ(pct.nvalue, 80);
    // An ntype of 3 has no format of its own and falls back to the whole-number one.
    EXPECT_EQ(cd.cfg_equip_prop.at(99).format, "%+d");
}

TEST_F(ConfigDataTest, BadFileTakesTheFailurePathAndTheNextPressRetries) {
    // A damaged packaged file has nothing to fall back on. Tables before the
    // fault are read first, so the failure must leave none of them.
    const std::string good = R"("cfg_item": {"1": {"itemid": 1, "name": "Gold"}},
        "cfg_exp": {"1": {"lv": 1}, "150": {"lv": "150"}}, "cfg_vip": {"3": {"vip": 3}})";
    const std::string sample = packagedSample();
    // An unreadable sample would be empty, and the truncated case would then quietly repeat the
    // empty one.
    ASSERT_GT(sample.size(), 1000u);
    struct Case {
        const char* what;
        std::string file;
        // Some entries stop after the colon because they are matched as part of a log line, which
        // leaves the parser's own detail open.
        const char* error;
    } cases[] = {
        {"empty", "", "static tables src/cfg/cfg.json: not valid JSON: Empty"},
        {"malformed", "{" + good + R"(, "cfg_map": {"1": {"mid": 1,}}})",
         "static tables src/cfg/cfg.json: not valid JSON: "},
        {"truncated", sample.substr(0, sample.size() / 2), "static tables src/cfg/cfg.json: not valid JSON: "},
        {"cut after the tables", "{" + good, "static tables src/cfg/cfg.json: not valid JSON: "},
        {"text after the tables", "{" + good + "} {}", "static tables src/cfg/cfg.json: not valid JSON"},
        {"not a record", "[1, 2]", "static tables src/cfg/cfg.json: not a record of sections"},
        {"section not rows", "{" + good + R"(, "cfg_map": 5})",
         "static tables src/cfg/cfg.json: section cfg_map is not a collection of rows"},
        {"row not a record", "{" + good + R"(, "cfg_map": {"1": 7}})",
         "static tables src/cfg/cfg.json: a row of cfg_map is not a record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The root is declared before the client and therefore destroyed after it, so the
        // directory exists for as long as the client does.
        PackagedRoot root(c.file);
        TestClient fresh{TestClientOptions{.resourceRoot = root.dir}};
        ConfigData& data = fresh.client().configData();
        // This hides the fixture's press on purpose: the load has to run on the client built over
        // the damaged root.
        auto press = [&] { fresh.client().guarded([&] { data.loadCfgData(); }, false); };
        press();
        EXPECT_TRUE(fresh.logged(std::string("ERROR: ") + c.error));
        EXPECT_FALSE(data.cfgInited);
        EXPECT_TRUE(data.cfg_item.empty());
        EXPECT_TRUE(data.cfg_userlv.empty());
        // The good sections hold a VIP level of 3 and a player level of 150. Values of 0 here and
        // 120 below show that neither leaked out of the failed load.
        EXPECT_EQ(data.cfg_vip_max, 0);
        EXPECT_EQ(fresh.client().user().maxulv, 120);

        // The next press reads the file again.
        ConfigDataTest::tcWrite(fresh, "{" + good + "}");
        // The packaged file is still damaged. This press succeeds because the good copy now in the
        // download directory is used in its place.
        press();
        EXPECT_TRUE(data.cfgInited);
        EXPECT_EQ(data.cfg_item.at(1).name, "Gold");
        EXPECT_EQ(data.cfg_vip_max, 3);
        EXPECT_EQ(fresh.client().user().maxulv, 150);
    }
}

TEST_F(ConfigDataTest, DamagedDownloadGivesWayToThePackagedFile) {
    // A separate table set filled straight from the packaged text serves as the expected result,
    // independent of the client under test.
    ConfigData packaged{tc.client()};
    packaged.loadCfgText(packagedSample());
    const std::string marker = "\x1b]0;DAMAGED-BYTES";
    // The first text breaks inside its only row. The second has a complete item row before the
    // damage, so rows kept from the rejected file would show up in the comparison.
    const std::string cases[] = {
        "{\"cfg_item\": {\"1\": " + marker + "}}",
        R"({"cfg_item": {"1": {"itemid": 1}}, "cfg_map": [")" + marker + R"("]})",
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged);
        TestClient fresh;
        ConfigDataTest::tcWrite(fresh, damaged);
        fresh.client().guarded([&] { fresh.client().configData().loadCfgData(); }, false);
        const ConfigData& data = fresh.client().configData();
        EXPECT_TRUE(data.cfgInited) << "the login goes on";
        // The cast limits the comparison to the loaded tables and leaves out the other state of
        // ConfigData.
        EXPECT_TRUE(static_cast<const game::LoadedTables&>(data) == packaged);
        EXPECT_FALSE(fresh.logged("ERROR"));
        std::vector<std::string> lines;
        // Collecting each line that names the file, and then requiring exactly one, also catches a
        // second message with different wording.
        for (const auto& line : fresh.log())
            if (line.find("cfg.json") != std::string::npos) lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("downloaded src/cfg/cfg.json cannot be used ("), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("the packaged one is used"), std::string::npos) << lines[0];
        EXPECT_FALSE(fresh.logged("DAMAGED-BYTES")) << "no bytes of the damaged file are logged";
    }
}

TEST_F(ConfigDataTest, FailedLoadLeavesNoStaleRow) {
    cd.loadCfgText(packagedSample());
    // Without rows in place beforehand, the final comparison with empty tables would not show that
    // old data is cleared.
    ASSERT_GT(loadedRows(), 0u);
    // Sections before the fault are read before it is met.
    EXPECT_THROW(cd.loadCfgText(R"({"cfg_item": {"7": {"itemid": 7}}, "cfg_exp": {"1": {"lv": 1}}, "cfg_map": 5})"),
                 game::ScriptError);
    // A default-built LoadedTables is the empty state, so this covers the rows of the earlier good
    // load as well as those read before the fault.
    EXPECT_TRUE(static_cast<const game::LoadedTables&>(cd) == game::LoadedTables{});
}

TEST(ConfigDataMissing, MissingFileIsAnErrorAndRetried) {
    // A resource root without the packaged file.
    auto root = std::filesystem::temp_directory_path() / "cfg-missing-root";
    // The directory exists but holds nothing, so the load fails on the absent file and not on an
    // absent root.
    std::filesystem::create_directories(root);
    TestClient tc{TestClientOptions{.resourceRoot = root}};
    auto& data = tc.client().configData();
    tc.client().guarded([&] { data.loadCfgData(); }, false);
    EXPECT_TRUE(tc.logged("ERROR: static tables src/cfg/cfg.json: not found"));
    EXPECT_FALSE(data.cfgInited);
    ConfigDataTest::tcWrite(tc, R"({"cfg_item": {"1": {"itemid": 1, "name": "Gold"}}})");
    // The failed attempt left cfgInited unset, so this press looks again and finds the file just
    // written to the download directory.
    tc.client().guarded([&] { data.loadCfgData(); }, false);
    EXPECT_TRUE(data.cfgInited);
    std::filesystem::remove_all(root);
}

}  // namespace
