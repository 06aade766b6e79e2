#pragma once
// The static game tables. The fixed tables are built into the client; the
// loaded tables are filled once per run from the static tables file
// src/cfg/cfg.json (found through the search path, so a script update can
// replace it) when the player first presses the login button.
//
// Each loaded table keeps, per row, only the fields the client reads, already
// converted: key fields and counts as whole numbers, amounts as numbers, texts
// as texts. Values in the file may be numbers or numeric text; a numeric field
// that is missing or not numeric reads 0, a text field that is missing reads ""
// (a number in a text field is written as the game writes numbers).

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace game {

class Client;

// --- fixed tables

// One row of a purchase price table: the price in the channel's currency and
// the gems bought. {0, 0} is an empty slot.
struct UgPriceRow {
    double price = 0;
    long long gems = 0;
};
// Rows 1..6: row 1 the monthly card, rows 2..6 gem packs.
using UgPriceTable = std::map<int, UgPriceRow>;

struct ClubShopRow {
    long long itemid = 0;
    long long num = 0;
    long long dkp = 0;
    long long type = 0;
};

// --- rows of the loaded tables (field names are the file's)

struct EquipRow {  // cfg_equip, by eid
    long long eid = 0;
    long long lv = 0;
    std::string ename;
    long long etype = 0;
    long long picindex = 0;
    long long ejob = 0;  // 0: any job
    long long p1 = 0;
    double p1min = 0;
    double p1max = 0;
    long long p2 = 0;
    double p2min = 0;
    bool operator==(const EquipRow&) const = default;
};

struct SkillRow {  // cfg_skill, by sid
    long long sid = 0;
    std::string sname;
    double mp = 0;
    std::string tips;
    long long slv = 0;
    long long sjob = 0;
    long long buffid = 0;     // row of cfg_buff
    std::string seniorvalue;  // "prop|value"
    bool operator==(const SkillRow&) const = default;
};

struct MapRow {  // cfg_map, by mid
    long long mid = 0;
    std::string mname;
    long long minlv = 0;
    double rate = 0;
    long long wid = 0;
    int isFirst = 0;  // computed by the loader
    bool operator==(const MapRow&) const = default;
};

struct UserLvRow {  // cfg_userlv (file section cfg_exp), by lv
    long long lv = 0;
    double allexp = 0;
    double maxexp = 0;
    bool operator==(const UserLvRow&) const = default;
};

struct VipRow {  // cfg_vip, by vip
    long long vip = 0;
    double pay = 0;
    long long buycoin = 0;
    long long buypvb = 0;
    long long boxid = 0;
    long long clubboss = 0;
    long long clubdonate = 0;
    long long element = 0;
    long long plv = 0;
    long long pvbquick = 0;
    long long pvtquick = 0;
    long long quickpve = 0;
    long long shopstar = 0;
    bool operator==(const VipRow&) const = default;
};

struct ChenghaoRow {  // cfg_chenghao, by chid
    long long chid = 0;
    std::string name;
    // The name as the tables file gives it; `name` is rewritten per player at sign-in.
    std::string tableName;
    long long type = 0;  // title grade 2..4
    std::string tips;
    bool operator==(const ChenghaoRow&) const = default;
};

struct TowerRow {  // cfg_tower, by tid
    long long tid = 0;
    std::string name;
    long long tlv = 0;
    long long picindex = 0;
    std::string skill;  // comma-separated skill ids
    std::string tips;
    long long item1 = 0;
    long long item2 = 0;
    long long item3 = 0;
    bool operator==(const TowerRow&) const = default;
};

struct BuyCoinRow {  // cfg_buy_coin, a list in file order
    long long min = 0;
    long long max = 0;
    double coin = 0;  // gold per player level
    double price = 0;
    bool operator==(const BuyCoinRow&) const = default;
};

struct ItemRow {  // cfg_item, by itemid
    long long itemid = 0;
    std::string name;
    std::string desc;
    long long type = 0;  // 2 jewel, 3 skill rune, 4 timed item
    long long lv = 0;
    long long imgs = 0;
    bool operator==(const ItemRow&) const = default;
};

struct GemRow {  // cfg_gem, by itemid
    long long itemid = 0;
    std::string name;
    long long type = 0;  // the attribute 1..4 it raises
    double value = 0;
    long long downnum = 0;
    long long downto = 0;
    double coin = 0;
    long long count = 0;
    long long maxluck = 0;
    long long needid = 0;
    bool operator==(const GemRow&) const = default;
};

struct ClubSkillRow {  // cfg_club_skill, by sid
    long long sid = 0;
    std::string sname;
    std::string sinfo;
    double svalue = 0;  // ten-thousandths
    double coin = 0;
    double score = 0;
    long long needcslv = 0;
    bool operator==(const ClubSkillRow&) const = default;
};

struct GbossRow {  // cfg_gboss, by mid
    long long mid = 0;
    bool operator==(const GbossRow&) const = default;
};

struct WarRow {  // cfg_war, by wid
    long long wid = 0;
    bool operator==(const WarRow&) const = default;
};

struct ElementRow {  // cfg_element, by eid = element * 10000 + level
    long long eid = 0;
    std::string svalue;  // "prop|value,prop|value,..."
    double coin = 0;
    long long count = 0;
    long long ulv = 0;
    bool operator==(const ElementRow&) const = default;
};

struct BuffRow {  // cfg_buff, by bid
    long long bid = 0;
    std::string bname;
    long long debuff = 0;  // 1 harmful, 2 helpful
    std::string bvalue;    // comma-separated values
    std::string bvalue1;
    std::string bvalue2;
    std::string bvalue3;
    std::string bvalue4;
    std::string bvalue5;
    bool operator==(const BuffRow&) const = default;
};

struct EnchantRow {  // cfg_enchant, by etype, then type
    long long etype = 0;
    long long type = 0;
    std::string des;
    std::string value;          // one value per enchantment level, joined by bars
    std::vector<double> lvArr;  // value split at the bars; lvArr[0] is level 1
    bool operator==(const EnchantRow&) const = default;
};

struct TaskRow {  // cfg_task, by tid
    long long tid = 0;
    std::string name;
    std::string des;
    double devote = 0;
    long long maxnum = 0;
    bool operator==(const TaskRow&) const = default;
};

struct BuildRow {  // cfg_build, by id, then level
    long long id = 0;
    long long level = 0;
    std::string cost;  // "item|count,item|count,..."
    double ts = 0;     // construction seconds
    bool operator==(const BuildRow&) const = default;
};

struct ResearchRow {  // cfg_research, by id
    long long id = 0;
    std::string name;
    std::string img;
    std::string des;
    long long needlv = 0;
    std::string value;  // "prop|value"
    long long preid = 0;
    long long prelv = 0;
    bool operator==(const ResearchRow&) const = default;
};

// A row of the prop table cfg_equip_prop (file section cfg_propname, by nid):
// name, kind, display format, step value, description.
struct PropRow {
    std::string name;
    long long ntype = 0;  // 1 a whole number, 2 hundredths shown as a percentage
    std::string format;   // "%+d" for kind 1 (and any other kind), "%+.1f%%" for kind 2
    double nvalue = 0;    // step value of an artifact prop
    std::string des;
    bool operator==(const PropRow&) const = default;
};

template <class Row>
using CfgTable = std::map<long long, Row>;

// The row under key, or null.
template <class Row>
const Row* findRow(const CfgTable<Row>& table, long long key) {
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

// The tables filled from the static tables file. A load fills a fresh one and
// moves it in only when the whole file was read; clearing is assigning an
// empty one. A new table is a member here plus its section reader in
// src/ConfigData.cpp.
struct LoadedTables {
    bool cfgInited = false;     // the file was loaded
    long long cfg_vip_max = 0;  // the highest VIP level
    CfgTable<EquipRow> cfg_equip;
    CfgTable<SkillRow> cfg_skill;
    CfgTable<MapRow> cfg_map;
    CfgTable<UserLvRow> cfg_userlv;
    CfgTable<VipRow> cfg_vip;
    CfgTable<ChenghaoRow> cfg_chenghao;
    CfgTable<TowerRow> cfg_tower;
    std::vector<BuyCoinRow> cfg_buy_coin;
    CfgTable<ItemRow> cfg_item;
    CfgTable<GemRow> cfg_gem;
    CfgTable<ClubSkillRow> cfg_club_skill;
    CfgTable<GbossRow> cfg_gboss;
    CfgTable<WarRow> cfg_war;
    CfgTable<ElementRow> cfg_element;
    CfgTable<BuffRow> cfg_buff;
    std::map<long long, CfgTable<EnchantRow>> cfg_enchant;  // etype -> type -> row
    CfgTable<TaskRow> cfg_task;
    std::map<long long, CfgTable<BuildRow>> cfg_build;  // id -> level -> row
    CfgTable<ResearchRow> cfg_research;
    CfgTable<PropRow> cfg_equip_prop;

    bool operator==(const LoadedTables&) const = default;
};

class ConfigData : public LoadedTables {
public:
    static constexpr const char* kCfgFile = "src/cfg/cfg.json";

    explicit ConfigData(Client& client);
    ~ConfigData();
    ConfigData(const ConfigData&) = delete;
    ConfigData& operator=(const ConfigData&) = delete;

    // --- fixed tables
    std::map<int, std::string> cfg_equip_etype;   // the ten gear slots by slot id
    std::map<int, std::string> cfg_equip_etype2;  // the same, slot 1 "Weapon"
    std::map<int, std::string> cfg_jobs;
    std::map<int, std::string> cfg_senior;              // 1..3 empty, 4..9 the advanced classes
    std::map<int, std::string> cfg_skillUpgrade_color;  // grades 1..5
    std::map<std::string, std::string> cfg_influence_name;
    std::map<int, long long> cfg_club_lv;        // guild level 0..10 -> experience to leave it
    std::map<int, long long> cfg_club_schoolUp;  // step 1..20 -> cost
    std::map<int, long long> cfg_club_schoolLv;  // step 1..20 -> guild level required
    std::vector<ClubShopRow> cfg_club_shop;      // in shop order
    std::map<int, long long> cfg_honor_shop;     // item id -> honour price
    UgPriceTable cfg_ug_price;
    UgPriceTable cfg_ug_price_gangtai;
    UgPriceTable cfg_ug_price_appstore_gangtai;
    UgPriceTable cfg_ug_price_gangtaien;
    UgPriceTable cfg_ug_price_gangtaien2;
    UgPriceTable cfg_ug_price_gangtaiiosen;
    UgPriceTable cfg_ug_price_appstore;
    UgPriceTable cfg_ug_price_cmgame;
    UgPriceTable cfg_ug_price_cmgameios;

    // Fills the loaded tables from the static tables file; does nothing once
    // they are filled. A downloaded file that cannot be read or used gives way
    // to the packaged one (one log line). A missing, malformed or truncated
    // file with nothing to fall back on raises a ScriptError naming the file
    // and the fault (the caller's guard hands it to the error trap); the
    // loaded tables are then left empty and cfgInited false, so the next call
    // tries again.
    void loadCfgData();
    // The same from the file's text (read already); fills the tables again
    // even when they are filled. Text with 64 spare bytes of capacity is
    // parsed in place, other text is copied first.
    void loadCfgText(const std::string& text);
    // 1 when map m is the first of its world among maps 1..n of cfg_map, else 0.
    int isFirst(long long n, long long m) const;

private:
    void fill(const char* data, std::size_t size, bool padded);

    Client& client_;
};

}  // namespace game
