/*
 * Builds a JSON document in memory and returns it as text, padded with generated rows to about a
 * requested size. The small tables have fixed row counts and are written first; their dumped
 * length and the average length of a sample unit then decide how many units of the large tables
 * follow. Values come partly from formulas on the row number and partly from one random engine
 * that the helpers share, so the order of the calls is part of the output. Adding, removing or
 * moving a draw changes the values drawn after it.
 */
#pragma once
// A static tables file of the size a live game ships: thousands of gear
// templates, skills, items and maps, with the fields the client reads and the
// many it does not, keys as text and about a third of the numbers written as
// numeric text. Deterministic: the same size gives the same file.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace benchcfg {

using nlohmann::json;

// One object is meant for one file: a second make() goes on from where the random engine stopped,
// so its values differ from those of the first.
class Generator {
public:
    explicit Generator(unsigned seed = 20261227) : rng_(seed) {}

    // A file of roughly `bytes` bytes (at least the fixed sections).
    std::string make(std::size_t bytes) {
        // The default json object keeps its keys sorted as text, so the dump orders tables and
        // rows by key, not by insertion: row "10" comes before row "2".
        json cfg = json::object();
        // Must come before the size is measured. As it also draws first, the fixed tables are the
        // same for every size asked of a fresh generator with the same seed.
        fixedSections(cfg);
        // Scale the big tables together until the file is large enough.
        const std::size_t base = cfg.dump().size();
        const std::size_t perUnit = unitBytes();
        // The test keeps the unsigned subtraction from wrapping when the fixed tables alone reach
        // the size; one unit is still added then. Otherwise the +1 rounds up: with a base of
        // 200000 and 5000 a unit, 3145728 bytes give 2945728 / 5000 = 589, plus 1, so 590 units.
        std::size_t units = bytes > base ? (bytes - base) / perUnit + 1 : 1;
        bigSections(cfg, units);
        return cfg.dump();
    }

private:
    // Spends one draw on the form alone, even for a constant, so the same field can be a number in
    // one row and text in the next. A reader has to accept both.
    json num(long long v) { return coin(0.33) ? json(std::to_string(v)) : json(v); }
    // The two forms differ for whole values: 3.0 is dumped as 3.0 when it stays a number, but as
    // "3" when it becomes text.
    json real(double v) { return coin(0.33) ? json(fmtReal(v)) : json(v); }
    // The draw lies in [0, 1), so p is the share of true results: 0 never gives true and 1 always
    // does.
    bool coin(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    // Both ends are included, and lo must not be above hi. The distribution is made anew for each
    // call, so no state is kept outside rng_.
    long long pick(long long lo, long long hi) { return std::uniform_int_distribution<long long>(lo, hi)(rng_); }
    // std::to_string writes six decimals, so 12.5 arrives as "12.500000" and leaves as "12.5".
    // Digits past the sixth decimal are lost.
    static std::string fmtReal(double v) {
        std::string s = std::to_string(v);
        while (!s.empty() && s.back() == '0') s.pop_back();
        // A whole value has lost all its decimals by now and ends in the point: "100." becomes
        // "100". The point also stopped the loop before it reached the zeros of the whole part.
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    std::string words(int n) {
        static const char* kWords[] = {"ancient",  "blazing", "crimson", "dire",  "ember",  "frost",  "gilded",
                                       "hallowed", "iron",    "jade",    "keen",  "lunar",  "mystic", "noble",
                                       "obsidian", "primal",  "quiet",   "runic", "storm",  "thorn",  "umbral",
                                       "valiant",  "wild",    "zealous", "blade", "shield", "crown",  "fang"};
        std::string s;
        for (int i = 0; i < n; ++i) {
            if (i) s += ' ';
            // pick includes its upper end, hence the -1 to stay inside the array.
            s += kWords[pick(0, std::size(kWords) - 1)];
        }
        // Raises the first letter only, by its distance from 'a', which holds because each word in
        // the list starts with a lower-case letter. With n = 0 the text is empty and stays so.
        if (!s.empty()) s[0] = static_cast<char>(s[0] - 'a' + 'A');
        return s;
    }

    // One unit: 12 gear templates, 4 skills, 6 items, 3 maps, 1 buff.
    std::size_t unitBytes() {
        // Measures real rows instead of using a written size, so a change to the fields or row
        // counts in bigSections is picked up by itself. Averaging 20 units evens out the random
        // lengths; the result is an estimate, as ids grow longer in larger files.
        json probe = json::object();
        // A generator of its own, so that measuring takes no draws from the stream of the file
        // being made.
        Generator g(1);
        g.bigSections(probe, 20);
        return probe.dump().size() / 20;
    }

    // Fills the five large tables in proportion to units. Each is assigned a new object first, so
    // a second call on the same cfg would replace the rows, not add to them.
    void bigSections(json& cfg, std::size_t units) {
        json& equip = cfg["cfg_equip"] = json::object();
        const int slots[] = {1, 2, 3, 5, 6, 7, 8, 10, 12, 14};
        for (std::size_t i = 0; i < units * 12; ++i) {
            long long eid = 100000 + static_cast<long long>(i);
            int et = slots[i % 10];
            // Thirty templates in a row share a level, and the levels start again at 1 after 120,
            // at i = 3600. For i = 45 the id is 100045, the slot is slots[5] = 7 and the level is
            // 1 + 1 = 2.
            long long lv = 1 + static_cast<long long>(i / 30) % 120;
            equip[std::to_string(eid)] = {
                {"eid", num(eid)},
                {"lv", num(lv)},
                {"ename", words(2)},
                {"etype", num(et)},
                {"ejob", num(pick(0, 3))},
                {"picindex", num(et * 1000 + pick(1, 400))},
                {"p1", num(pick(1, 31))},
                {"p1min", num(lv * 10 + pick(0, 50))},
                {"p1max", num(lv * 15 + pick(0, 50))},
                {"p2", num(pick(0, 31))},
                {"p2min", num(lv * 5)},
                {"p2max", num(lv * 8)},
                {"star", num(pick(0, 4))},
                {"sell", num(lv * 50)},
                {"suitid", num(pick(0, 40))},
                {"droprate", real(pick(1, 10000) / 100.0)},
                {"desc", words(8)},
            };
        }
        json& skill = cfg["cfg_skill"] = json::object();
        for (std::size_t i = 0; i < units * 4; ++i) {
            // The ids run on without gaps from 10000. The paired values in the rows, such as
            // "12|340" and "150,220", are always text, as they do not pass through num.
            long long sid = 10000 + static_cast<long long>(i);
            skill[std::to_string(sid)] = {
                {"sid", num(sid)},
                {"sname", words(2)},
                {"mp", num(pick(0, 80))},
                {"tips", words(14)},
                {"slv", num(pick(1, 120))},
                {"sjob", num(pick(1, 9))},
                {"buffid", num(pick(0, 500))},
                {"seniorvalue", std::to_string(pick(1, 48)) + "|" + std::to_string(pick(1, 900))},
                {"cd", num(pick(0, 5))},
                {"rate", real(pick(0, 100) / 10.0)},
                {"effect", "eff_" + std::to_string(pick(1, 99))},
                {"dmg", std::to_string(pick(100, 300)) + "," + std::to_string(pick(100, 300))},
            };
        }
        json& item = cfg["cfg_item"] = json::object();
        for (std::size_t i = 0; i < units * 6; ++i) {
            long long id = 1000 + static_cast<long long>(i);
            item[std::to_string(id)] = {
                {"itemid", num(id)},           {"name", words(2)},        {"desc", words(12)},
                {"type", num(pick(1, 4))},     {"lv", num(pick(1, 120))}, {"imgs", num(pick(1, 900))},
                {"price", num(pick(0, 5000))}, {"maxcount", num(9999)},   {"canuse", num(pick(0, 1))},
            };
        }
        json& map = cfg["cfg_map"] = json::object();
        for (std::size_t i = 0; i < units * 3; ++i) {
            // The other numbers follow from mid: map 12 has minlv 4, wid 1 + 11 / 7 = 2, monsters
            // "121,122" and boss 129. Ten ids are set apart for each map, so those of two maps
            // never meet.
            long long mid = 1 + static_cast<long long>(i);
            map[std::to_string(mid)] = {
                {"mid", num(mid)},
                {"mname", words(2)},
                {"minlv", num(mid / 3)},
                {"rate", num(pick(1000, 6000))},
                {"wid", num(1 + (mid - 1) / 7)},
                {"monster", std::to_string(mid * 10 + 1) + "," + std::to_string(mid * 10 + 2)},
                {"bossid", num(mid * 10 + 9)},
                {"bg", num(pick(1, 30))},
            };
        }
        json& buff = cfg["cfg_buff"] = json::object();
        for (std::size_t i = 0; i < units; ++i) {
            long long bid = 1 + static_cast<long long>(i);
            // Draws afresh at each call, so the six lists of a row are independent of each other.
            auto list = [&] { return std::to_string(pick(1, 2000)) + "," + std::to_string(pick(1, 5)); };
            buff[std::to_string(bid)] = {{"bid", num(bid)},   {"bname", words(1)}, {"debuff", num(pick(1, 2))},
                                         {"bvalue", list()},  {"bvalue1", list()}, {"bvalue2", list()},
                                         {"bvalue3", list()}, {"bvalue4", list()}, {"bvalue5", list()},
                                         {"icon", num(bid)}};
        }
    }

    // The row counts here do not depend on the size asked for, which makes these tables the
    // smallest file make() can start from.
    void fixedSections(json& cfg) {
        json& props = cfg["cfg_propname"] = json::object();
        for (int nid = 1; nid <= 60; ++nid)
            props[std::to_string(nid)] = {{"nid", num(nid)},
                                          {"name", words(2)},
                                          {"ntype", num(nid >= 33 ? 2 : 1)},
                                          {"nvalue", num(pick(0, 100))},
                                          {"des", words(6)}};
        json& exp = cfg["cfg_exp"] = json::object();
        // Carries the running sum from row to row: level 1 needs 500 and spans 0 to 500, level 2
        // needs 1200 and spans 500 to 1700. The sum is raised after the row is written, so each
        // allexp equals the maxexp before it.
        double total = 0;
        for (int lv = 1; lv <= 150; ++lv) {
            double need = 100.0 * lv * lv + 400 * lv;
            exp[std::to_string(lv)] = {{"lv", num(lv)}, {"allexp", real(total)}, {"maxexp", real(total + need)}};
            total += need;
        }
        json& vip = cfg["cfg_vip"] = json::object();
        for (int v = 0; v <= 15; ++v) {
            // pay grows with the square of the level, up to 225000 at 15. The fields added below
            // are drawn independently and need not rise with it.
            json row = {{"vip", num(v)}, {"pay", num(v * v * 1000)}};
            for (const char* f : {"buycoin", "buypvb", "boxid", "clubboss", "clubdonate", "element", "plv", "pvbquick",
                                  "pvtquick", "quickpve", "shopstar"})
                row[f] = num(pick(0, 20));
            vip[std::to_string(v)] = row;
        }
        json& titles = cfg["cfg_chenghao"] = json::object();
        for (int c = 1; c <= 200; ++c)
            titles[std::to_string(c)] = {
                {"chid", num(c)}, {"name", words(2)}, {"type", num(pick(2, 4))}, {"tips", words(10)}};
        // A hundred floors share one tlv: 1 to 100 have 1, 101 to 200 have 2, the rest 3.
        json& tower = cfg["cfg_tower"] = json::object();
        for (int t = 1; t <= 300; ++t)
            tower[std::to_string(t)] = {{"tid", num(t)},
                                        {"name", words(2)},
                                        {"tlv", num(1 + (t - 1) / 100)},
                                        {"picindex", num(pick(1, 200))},
                                        {"skill", "101,102,11"},
                                        {"tips", words(10)},
                                        {"item1", num(11)},
                                        {"item2", num(pick(0, 43))},
                                        {"item3", num(0)}};
        // The ranges join without gap or overlap: row 1 covers 1 to 5, row 2 covers 6 to 10, and
        // row 20 ends at 100.
        json& coins = cfg["cfg_buy_coin"] = json::object();
        for (int i = 1; i <= 20; ++i)
            coins[std::to_string(i)] = {
                {"min", num(i * 5 - 4)}, {"max", num(i * 5)}, {"coin", num(1000 + i * 100)}, {"price", num(i * 10)}};
        json& gems = cfg["cfg_gem"] = json::object();
        for (int t = 1; t <= 4; ++t)
            for (int l = 1; l <= 15; ++l) {
                // The level takes the last two digits, so ids stay unique while l is below 100.
                // Neighbours in the chain are one apart: 205 has downto 204 and needid 206. At the
                // ends the links name ids without a row, such as 200 and 216. The value doubles at
                // each even level, from 4 at level 1 to 512 at 15.
                int id = t * 100 + l;
                gems[std::to_string(id)] = {{"itemid", num(id)},          {"name", words(2)},  {"type", num(t)},
                                            {"value", num(4 << (l / 2))}, {"downnum", num(1)}, {"downto", num(id - 1)},
                                            {"coin", num(l * l * 1000)},  {"count", num(3)},   {"maxluck", num(l * 10)},
                                            {"needid", num(id + 1)}};
            }
        json& cs = cfg["cfg_club_skill"] = json::object();
        for (int line = 1; line <= 8; ++line)
            for (int l = 1; l <= 5; ++l)
                cs[std::to_string(line * 100 + l)] = {{"sid", num(line * 100 + l)}, {"sname", words(2)},
                                                      {"sinfo", words(8)},          {"svalue", num(l * 200)},
                                                      {"coin", num(l * 20000)},     {"score", num(l * 100)},
                                                      {"needcslv", num(l)}};
        cfg["cfg_gboss"] = {{"1", {{"mid", 1}, {"hp", 500000}}}, {"2", {{"mid", 2}, {"hp", 2000000}}}};
        // One wid is written as a number and the other as text, so both forms occur here whatever
        // the seed.
        cfg["cfg_war"] = {{"1", {{"wid", 1}}}, {"2", {{"wid", "2"}}}};
        // The id joins kind and level: kind 2 at level 3 is 20003, with svalue "10|30,11|60" and
        // ulv 29.
        json& el = cfg["cfg_element"] = json::object();
        for (int e = 1; e <= 4; ++e)
            for (int l = 1; l <= 25; ++l)
                el[std::to_string(e * 10000 + l)] = {
                    {"eid", num(e * 10000 + l)},
                    {"svalue", "10|" + std::to_string(l * 10) + ",11|" + std::to_string(l * 20)},
                    {"coin", num(l * l * 5000)},
                    {"count", num(l * 5)},
                    {"ulv", num(20 + l * 3)}};
        json& enc = cfg["cfg_enchant"] = json::object();
        // The same ten values as slots in bigSections; keep the two lists in step so that every
        // etype of the gear has its enchant rows.
        for (int et : {1, 2, 3, 5, 6, 7, 8, 10, 12, 14})
            for (int t : {38, 41, 44})
                enc[std::to_string(et) + "_" + std::to_string(t)] = {
                    {"etype", num(et)}, {"type", num(t)}, {"des", words(1)}, {"value", "100|200|350|500"}};
        json& task = cfg["cfg_task"] = json::object();
        for (int t = 100001; t <= 100030; ++t)
            task[std::to_string(t)] = {
                {"tid", num(t)}, {"name", words(2)}, {"des", words(8)}, {"devote", num(10)}, {"maxnum", num(5)}};
        // Neither id nor level is unique alone, so the key joins them: "2_7" is building 2 at
        // level 7, with cost "1|140000,41|2" and ts 4200.
        json& build = cfg["cfg_build"] = json::object();
        for (int b = 1; b <= 5; ++b)
            for (int l = 1; l <= 30; ++l)
                build[std::to_string(b) + "_" + std::to_string(l)] = {
                    {"id", num(b)},
                    {"level", num(l)},
                    {"cost", "1|" + std::to_string(l * 20000) + ",41|2"},
                    {"ts", num(l * 600)}};
        json& research = cfg["cfg_research"] = json::object();
        // A single chain: each row names the one before it and asks for level 3 of it. The first
        // has 0 in both fields, as nothing comes before it.
        for (int r = 1; r <= 60; ++r)
            research[std::to_string(r)] = {{"id", num(r)},
                                           {"name", words(2)},
                                           {"img", std::to_string(r)},
                                           {"des", words(8)},
                                           {"needlv", num(30 + r)},
                                           {"value", std::to_string(pick(1, 48)) + "|" + std::to_string(pick(10, 90))},
                                           {"preid", num(r > 1 ? r - 1 : 0)},
                                           {"prelv", num(r > 1 ? 3 : 0)}};
    }

    // The only state of the class, advanced by every draw.
    std::mt19937_64 rng_;
};

}  // namespace benchcfg
