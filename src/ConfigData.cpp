/*
 * Turns one JSON file of static tables into typed rows, and holds some small tables written out in
 * code. loadCfgData finds the file and hands its text to fill, which sends each known section
 * through kSections to a filler; the filler reads rows by field name through a FieldSet. Results
 * gather in a fresh LoadedTables that is moved into the object at the very end. File faults travel
 * as TableFault, so that loadCfgData can turn to the packaged copy, and leave as ScriptError when
 * nothing usable remains.
 */
#include "src/ConfigData.h"

#include <fmt/format.h>
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "src/Client.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/ScriptError.h"
#include "src/User.h"

namespace game {

namespace {

using El = simdjson::dom::element;
using simdjson::dom::element_type;

// --- value conversion, by the same rules as the JSON helpers of src/Json.h

double numOf(El v) {
    // The switch has already settled the type, which is what makes the unchecked value_unsafe
    // reads valid. Null, arrays and objects count as 0.
    switch (v.type()) {
        case element_type::INT64:
            return static_cast<double>(v.get_int64().value_unsafe());
        case element_type::UINT64:
            return static_cast<double>(v.get_uint64().value_unsafe());
        case element_type::DOUBLE:
            return v.get_double().value_unsafe();
        case element_type::BOOL:
            return v.get_bool().value_unsafe() ? 1 : 0;
        case element_type::STRING:
            return textNum(v.get_string().value_unsafe());
        default:
            return 0;
    }
}

long long wholeOf(El v) {
    switch (v.type()) {
        case element_type::INT64:
            // Returned without a detour through double, which would round ids beyond 2^53.
            return v.get_int64().value_unsafe();
        case element_type::UINT64:
            // simdjson reports UINT64 for numbers too large for a signed 64-bit value, so the
            // clamp keeps the cast from wrapping to a negative key.
            return static_cast<long long>(std::min<std::uint64_t>(v.get_uint64().value_unsafe(), INT64_MAX));
        case element_type::STRING: {
            // Most numeric text is a plain whole number; anything else takes the general rule.
            std::string_view s = v.get_string().value_unsafe();
            long long out = 0;
            auto r = std::from_chars(s.data(), s.data() + s.size(), out);
            // The whole text must be consumed: "12" returns 12 here, while "12.5" stops at the dot
            // and falls through to textNum. Text too long for 64 bits fails on r.ec and takes the
            // same way.
            if (!s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size()) return out;
            return whole(textNum(s));
        }
        default:
            return whole(numOf(v));
    }
}

void assign(long long& out, El v) { out = wholeOf(v); }
void assign(double& out, El v) { out = numOf(v); }
// Numbers become text, so a field may be written quoted or bare in the file. Booleans, null,
// arrays and objects leave an empty string.
void assign(std::string& out, El v) {
    switch (v.type()) {
        case element_type::STRING:
            out.assign(v.get_string().value_unsafe());
            break;
        case element_type::INT64:
            out = fmt::format("{}", v.get_int64().value_unsafe());
            break;
        case element_type::UINT64:
            out = fmt::format("{}", v.get_uint64().value_unsafe());
            break;
        case element_type::DOUBLE:
            out = numText(v.get_double().value_unsafe());
            break;
        default:
            out.clear();
    }
}

// One field of a row: its name in the file and where it goes.
template <class Row>
struct Field {
    // A view without ownership; CFG_FIELD points it at a string literal, which lives as long as
    // the program.
    std::string_view name;
    void (*set)(Row&, El);
};
// The member's name is the file's field name.
// clang-format off
#define CFG_FIELD(Row, f) Field<Row>{#f, [](Row& r, El v) { assign(r.f, v); }}
// clang-format on

// The fields of a row kept by the client, found by name through a small hash
// table: rows carry many fields the client skips, and a skipped name mostly
// costs one probe of an empty slot.
template <class Row>
class FieldSet {
public:
    // Linear probing: a taken slot sends the field to the next one, wrapping at the end. The field
    // count must stay below kSlots, because an empty slot is what ends the probing here and in
    // find.
    FieldSet(std::initializer_list<Field<Row>> fields) : fields_(fields) {
        slots_.fill(-1);
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            std::size_t h = hash(fields_[i].name);
            while (slots_[h] != -1) h = (h + 1) % kSlots;
            slots_[h] = static_cast<signed char>(i);
        }
    }
    // Returns null for a field the client does not keep. The names are compared in full because
    // different names can share a slot.
    const Field<Row>* find(std::string_view name) const {
        for (std::size_t h = hash(name); slots_[h] != -1; h = (h + 1) % kSlots) {
            const Field<Row>& f = fields_[slots_[h]];
            if (same(f.name, name)) return &f;
        }
        return nullptr;
    }

private:
    // Names are short: a plain loop beats a call to memcmp.
    static bool same(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    static constexpr std::size_t kSlots = 64;  // more than twice the longest row
    static std::size_t hash(std::string_view s) {
        if (s.empty()) return 0;
        auto c = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(s[i])); };
        std::size_t n = s.size();
        // Mixes the length with the first, middle, last-but-one and last characters. For "lv" the
        // sum is 262 + 3348 + 2006 + 756 + 118 = 6490, which is slot 26. With one character n - 2
        // wraps round to a huge value, so the comparison with n picks index 0 instead.
        return (n * 131 + c(0) * 31 + c(n / 2) * 17 + c(n - 2 < n ? n - 2 : 0) * 7 + c(n - 1)) % kSlots;
    }
    std::vector<Field<Row>> fields_;
    std::array<signed char, kSlots> slots_;
};

// A fault of the file, named without its bytes.
struct TableFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// For faults found while reading the file. They stay inside this source: loadCfgData answers them
// with the packaged copy, loadCfgText by turning them into a ScriptError.
[[noreturn]] void fail(const std::string& reason) { throw TableFault(reason); }

// The final form of a fault, for use when no other copy is left to try; loadCfgData does not catch
// it.
[[noreturn]] void tableError(const std::string& reason) {
    throw ScriptError(fmt::format("static tables {}: {}", ConfigData::kCfgFile, reason));
}

// Reads the fields of a row the client keeps; other fields are skipped.
template <class Row>
Row readRow(std::string_view section, El v, const FieldSet<Row>& fields) {
    simdjson::dom::object object;
    // get returns an error code that tests true on failure, so the branch is taken when v is not
    // an object.
    if (v.get_object().get(object)) fail(fmt::format("a row of {} is not a record", section));
    Row row;
    // A field missing from the file keeps the value the row type starts with. If a name occurs
    // twice in one record, the later value wins.
    for (auto member : object)
        if (const Field<Row>* f = fields.find(member.key)) f->set(row, member.value);
    return row;
}

// Calls fn for each row of a section: an array of rows, or an object of rows
// under any keys.
template <class Fn>
void eachRow(std::string_view section, El v, Fn&& fn) {
    simdjson::dom::array array;
    simdjson::dom::object object;
    // Here the error test is negated: the branch runs when v is an array.
    if (!v.get_array().get(array)) {
        for (El row : array) fn(row);
    } else if (!v.get_object().get(object)) {
        // The object's own keys are dropped; the tables are keyed by fields inside the row, so
        // both layouts load alike.
        for (auto member : object) fn(member.value);
    } else {
        fail(fmt::format("section {} is not a collection of rows", section));
    }
}

template <class Row, class KeyOf>
void fillTable(CfgTable<Row>& table, std::string_view section, El v, const FieldSet<Row>& fields, KeyOf keyOf) {
    eachRow(section, v, [&](El r) {
        Row row = readRow(section, r, fields);
        // Taken before the row is moved away. A later row with the same key replaces the earlier
        // one.
        long long key = keyOf(row);
        // Files list rows by ascending key, so the end is mostly the right place.
        table.insert_or_assign(table.end(), key, std::move(row));
    });
}

// Two-level tables: created per first key on first use.
template <class Row, class KeysOf>
void fillTable2(std::map<long long, CfgTable<Row>>& table, std::string_view section, El v, const FieldSet<Row>& fields,
                KeysOf keysOf) {
    eachRow(section, v, [&](El r) {
        Row row = readRow(section, r, fields);
        // keysOf receives the row as a mutable reference and runs before the move, so it may also
        // fill derived fields, as the cfg_enchant section does. A repeated key pair keeps the last
        // row.
        auto [k1, k2] = keysOf(row);
        table[k1].insert_or_assign(k2, std::move(row));
    });
}

// Cuts at each separator and keeps empty pieces: "5|10|15" gives three numbers, "5|" gives two
// entries, and empty text still gives one entry, so the result has at least one element.
std::vector<double> splitNumbers(std::string_view text, char sep) {
    std::vector<double> out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(sep, start);
        out.push_back(textNum(text.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// A file field reaches a row only if it is listed in the set for that row type. Keeping a further
// field takes a member with the file's exact spelling, of a type that assign accepts, plus an
// entry in the set.
const FieldSet<EquipRow> kEquipFields{
    CFG_FIELD(EquipRow, eid),      CFG_FIELD(EquipRow, lv),   CFG_FIELD(EquipRow, ename), CFG_FIELD(EquipRow, etype),
    CFG_FIELD(EquipRow, picindex), CFG_FIELD(EquipRow, ejob), CFG_FIELD(EquipRow, p1),    CFG_FIELD(EquipRow, p1min),
    CFG_FIELD(EquipRow, p1max),    CFG_FIELD(EquipRow, p2),   CFG_FIELD(EquipRow, p2min),
};
const FieldSet<SkillRow> kSkillFields{
    CFG_FIELD(SkillRow, sid), CFG_FIELD(SkillRow, sname), CFG_FIELD(SkillRow, mp),     CFG_FIELD(SkillRow, tips),
    CFG_FIELD(SkillRow, slv), CFG_FIELD(SkillRow, sjob),  CFG_FIELD(SkillRow, buffid), CFG_FIELD(SkillRow, seniorvalue),
};
const FieldSet<MapRow> kMapFields{
    CFG_FIELD(MapRow, mid),  CFG_FIELD(MapRow, mname), CFG_FIELD(MapRow, minlv),
    CFG_FIELD(MapRow, rate), CFG_FIELD(MapRow, wid),
};
const FieldSet<UserLvRow> kUserLvFields{
    CFG_FIELD(UserLvRow, lv),
    CFG_FIELD(UserLvRow, allexp),
    CFG_FIELD(UserLvRow, maxexp),
};
const FieldSet<VipRow> kVipFields{
    CFG_FIELD(VipRow, vip),        CFG_FIELD(VipRow, pay),      CFG_FIELD(VipRow, buycoin),
    CFG_FIELD(VipRow, buypvb),     CFG_FIELD(VipRow, boxid),    CFG_FIELD(VipRow, clubboss),
    CFG_FIELD(VipRow, clubdonate), CFG_FIELD(VipRow, element),  CFG_FIELD(VipRow, plv),
    CFG_FIELD(VipRow, pvbquick),   CFG_FIELD(VipRow, pvtquick), CFG_FIELD(VipRow, quickpve),
    CFG_FIELD(VipRow, shopstar),
};
const FieldSet<ChenghaoRow> kChenghaoFields{
    CFG_FIELD(ChenghaoRow, chid),
    CFG_FIELD(ChenghaoRow, name),
    CFG_FIELD(ChenghaoRow, type),
    CFG_FIELD(ChenghaoRow, tips),
};
const FieldSet<TowerRow> kTowerFields{
    CFG_FIELD(TowerRow, tid),      CFG_FIELD(TowerRow, name),  CFG_FIELD(TowerRow, tlv),
    CFG_FIELD(TowerRow, picindex), CFG_FIELD(TowerRow, skill), CFG_FIELD(TowerRow, tips),
    CFG_FIELD(TowerRow, item1),    CFG_FIELD(TowerRow, item2), CFG_FIELD(TowerRow, item3),
};
const FieldSet<BuyCoinRow> kBuyCoinFields{
    CFG_FIELD(BuyCoinRow, min),
    CFG_FIELD(BuyCoinRow, max),
    CFG_FIELD(BuyCoinRow, coin),
    CFG_FIELD(BuyCoinRow, price),
};
const FieldSet<ItemRow> kItemFields{
    CFG_FIELD(ItemRow, itemid), CFG_FIELD(ItemRow, name), CFG_FIELD(ItemRow, desc),
    CFG_FIELD(ItemRow, type),   CFG_FIELD(ItemRow, lv),   CFG_FIELD(ItemRow, imgs),
};
const FieldSet<GemRow> kGemFields{
    CFG_FIELD(GemRow, itemid),  CFG_FIELD(GemRow, name),   CFG_FIELD(GemRow, type), CFG_FIELD(GemRow, value),
    CFG_FIELD(GemRow, downnum), CFG_FIELD(GemRow, downto), CFG_FIELD(GemRow, coin), CFG_FIELD(GemRow, count),
    CFG_FIELD(GemRow, maxluck), CFG_FIELD(GemRow, needid),
};
const FieldSet<ClubSkillRow> kClubSkillFields{
    CFG_FIELD(ClubSkillRow, sid),      CFG_FIELD(ClubSkillRow, sname), CFG_FIELD(ClubSkillRow, sinfo),
    CFG_FIELD(ClubSkillRow, svalue),   CFG_FIELD(ClubSkillRow, coin),  CFG_FIELD(ClubSkillRow, score),
    CFG_FIELD(ClubSkillRow, needcslv),
};
// Just the key is read from these rows and from those of cfg_war below, so the loaded tables tell
// which ids exist.
const FieldSet<GbossRow> kGbossFields{CFG_FIELD(GbossRow, mid)};
const FieldSet<WarRow> kWarFields{CFG_FIELD(WarRow, wid)};
const FieldSet<ElementRow> kElementFields{
    CFG_FIELD(ElementRow, eid),   CFG_FIELD(ElementRow, svalue), CFG_FIELD(ElementRow, coin),
    CFG_FIELD(ElementRow, count), CFG_FIELD(ElementRow, ulv),
};
const FieldSet<BuffRow> kBuffFields{
    CFG_FIELD(BuffRow, bid),     CFG_FIELD(BuffRow, bname),   CFG_FIELD(BuffRow, debuff),
    CFG_FIELD(BuffRow, bvalue),  CFG_FIELD(BuffRow, bvalue1), CFG_FIELD(BuffRow, bvalue2),
    CFG_FIELD(BuffRow, bvalue3), CFG_FIELD(BuffRow, bvalue4), CFG_FIELD(BuffRow, bvalue5),
};
const FieldSet<EnchantRow> kEnchantFields{
    CFG_FIELD(EnchantRow, etype),
    CFG_FIELD(EnchantRow, type),
    CFG_FIELD(EnchantRow, des),
    CFG_FIELD(EnchantRow, value),
};
const FieldSet<TaskRow> kTaskFields{
    CFG_FIELD(TaskRow, tid),    CFG_FIELD(TaskRow, name),   CFG_FIELD(TaskRow, des),
    CFG_FIELD(TaskRow, devote), CFG_FIELD(TaskRow, maxnum),
};
const FieldSet<BuildRow> kBuildFields{
    CFG_FIELD(BuildRow, id),
    CFG_FIELD(BuildRow, level),
    CFG_FIELD(BuildRow, cost),
    CFG_FIELD(BuildRow, ts),
};
const FieldSet<ResearchRow> kResearchFields{
    CFG_FIELD(ResearchRow, id),    CFG_FIELD(ResearchRow, name),   CFG_FIELD(ResearchRow, img),
    CFG_FIELD(ResearchRow, des),   CFG_FIELD(ResearchRow, needlv), CFG_FIELD(ResearchRow, value),
    CFG_FIELD(ResearchRow, preid), CFG_FIELD(ResearchRow, prelv),
};

// A file row of cfg_propname, before it becomes a prop row.
struct PropNameRow {
    long long nid = 0;
    std::string name;
    long long ntype = 0;
    double nvalue = 0;
    std::string des;
};
const FieldSet<PropNameRow> kPropNameFields{
    CFG_FIELD(PropNameRow, nid),    CFG_FIELD(PropNameRow, name), CFG_FIELD(PropNameRow, ntype),
    CFG_FIELD(PropNameRow, nvalue), CFG_FIELD(PropNameRow, des),
};

#undef CFG_FIELD

// What one load gathers beside the tables.
struct SectionLoad {
    // Refers to the tables under construction in fill, not to the ones in use, so a filler that
    // throws leaves no half-read rows behind.
    LoadedTables& t;
    long long maxLv = 0;
    long long maxVip = 0;
};

struct Section {
    // Compared exactly with the member name in the file; it is also passed to fill, where it names
    // the section in fault messages.
    std::string_view name;
    void (*fill)(SectionLoad&, std::string_view, El);
};

// The file's order of sections decides the order of the calls, not this list, so a filler must not
// rely on another section being loaded already.
const Section kSections[] = {
    {"cfg_equip", [](SectionLoad& l, std::string_view s,
                     El v) { fillTable(l.t.cfg_equip, s, v, kEquipFields, [](const EquipRow& r) { return r.eid; }); }},
    {"cfg_skill", [](SectionLoad& l, std::string_view s,
                     El v) { fillTable(l.t.cfg_skill, s, v, kSkillFields, [](const SkillRow& r) { return r.sid; }); }},
    {"cfg_map", [](SectionLoad& l, std::string_view s,
                   El v) { fillTable(l.t.cfg_map, s, v, kMapFields, [](const MapRow& r) { return r.mid; }); }},
    {"cfg_exp",
     [](SectionLoad& l, std::string_view s, El v) {
         // The section is called cfg_exp but fills cfg_userlv. The key function sees each row
         // once, so it also tracks the highest level, which fill later uses to raise the user's
         // maxulv.
         fillTable(l.t.cfg_userlv, s, v, kUserLvFields, [&](const UserLvRow& r) {
             l.maxLv = std::max(l.maxLv, r.lv);
             return r.lv;
         });
     }},
    {"cfg_vip",
     [](SectionLoad& l, std::string_view s, El v) {
         fillTable(l.t.cfg_vip, s, v, kVipFields, [&](const VipRow& r) {
             l.maxVip = std::max(l.maxVip, r.vip);
             return r.vip;
         });
     }},
    {"cfg_chenghao",
     [](SectionLoad& l, std::string_view s, El v) {
         fillTable(l.t.cfg_chenghao, s, v, kChenghaoFields, [](const ChenghaoRow& r) { return r.chid; });
         // Keeps a second copy of the name as loaded from the file, made once the rows are in
         // place.
         for (auto& [chid, row] : l.t.cfg_chenghao) row.tableName = row.name;
     }},
    {"cfg_tower", [](SectionLoad& l, std::string_view s,
                     El v) { fillTable(l.t.cfg_tower, s, v, kTowerFields, [](const TowerRow& r) { return r.tid; }); }},
    {"cfg_buy_coin",
     [](SectionLoad& l, std::string_view s, El v) {
         // Kept whole as a list: an array in its order, an object in the order of its keys read as numbers.
         std::vector<std::pair<long long, BuyCoinRow>> rows;
         // Rows first get their position as a provisional number, which is already the right order
         // for an array.
         eachRow(s, v,
                 [&](El r) { rows.emplace_back(static_cast<long long>(rows.size()), readRow(s, r, kBuyCoinFields)); });
         simdjson::dom::object object;
         if (!v.get_object().get(object)) {
             std::size_t i = 0;
             // Relies on eachRow having walked the same object in the same order, so that the i-th
             // key belongs to the i-th row. With keys "10" and "2" the numbers become 10 and 2,
             // and the sort puts the second row first; sorted as text, "10" would come first.
             for (auto m : object) rows[i++].first = whole(textNum(m.key));
             // Stable, so rows whose keys read as the same number keep their file order.
             std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
         }
         for (auto& r : rows) l.t.cfg_buy_coin.push_back(std::move(r.second));
     }},
    {"cfg_item", [](SectionLoad& l, std::string_view s,
                    El v) { fillTable(l.t.cfg_item, s, v, kItemFields, [](const ItemRow& r) { return r.itemid; }); }},
    {"cfg_gem", [](SectionLoad& l, std::string_view s,
                   El v) { fillTable(l.t.cfg_gem, s, v, kGemFields, [](const GemRow& r) { return r.itemid; }); }},
    {"cfg_club_skill",
     [](SectionLoad& l, std::string_view s, El v) {
         fillTable(l.t.cfg_club_skill, s, v, kClubSkillFields, [](const ClubSkillRow& r) { return r.sid; });
     }},
    {"cfg_gboss", [](SectionLoad& l, std::string_view s,
                     El v) { fillTable(l.t.cfg_gboss, s, v, kGbossFields, [](const GbossRow& r) { return r.mid; }); }},
    {"cfg_war", [](SectionLoad& l, std::string_view s,
                   El v) { fillTable(l.t.cfg_war, s, v, kWarFields, [](const WarRow& r) { return r.wid; }); }},
    {"cfg_element",
     [](SectionLoad& l, std::string_view s, El v) {
         fillTable(l.t.cfg_element, s, v, kElementFields, [](const ElementRow& r) { return r.eid; });
     }},
    {"cfg_buff", [](SectionLoad& l, std::string_view s,
                    El v) { fillTable(l.t.cfg_buff, s, v, kBuffFields, [](const BuffRow& r) { return r.bid; }); }},
    {"cfg_enchant",
     [](SectionLoad& l, std::string_view s, El v) {
         fillTable2(l.t.cfg_enchant, s, v, kEnchantFields, [](EnchantRow& r) {
             // Splits the text once at load: a value of "3|6|9" becomes the numbers 3, 6 and 9 in
             // lvArr, in that order.
             r.lvArr = splitNumbers(r.value, '|');
             return std::pair(r.etype, r.type);
         });
     }},
    {"cfg_task", [](SectionLoad& l, std::string_view s,
                    El v) { fillTable(l.t.cfg_task, s, v, kTaskFields, [](const TaskRow& r) { return r.tid; }); }},
    {"cfg_build",
     [](SectionLoad& l, std::string_view s, El v) {
         // Addressed by id first and level second, so the levels of one building share an inner
         // table.
         fillTable2(l.t.cfg_build, s, v, kBuildFields, [](BuildRow& r) { return std::pair(r.id, r.level); });
     }},
    {"cfg_research",
     [](SectionLoad& l, std::string_view s, El v) {
         fillTable(l.t.cfg_research, s, v, kResearchFields, [](const ResearchRow& r) { return r.id; });
     }},
    {"cfg_propname",
     [](SectionLoad& l, std::string_view s, El v) {
         eachRow(s, v, [&](El r) {
             // Read through a helper row because the file's field names differ from the shape of
             // PropRow, and the format is derived rather than read.
             PropNameRow p = readRow(s, r, kPropNameFields);
             // The format is in printf style: ntype 2 shows 2.5 as +2.5%, any other type shows 3
             // as +3. A %+d format needs an integer argument, although nvalue is read as a double.
             PropRow row{std::move(p.name), p.ntype, p.ntype == 2 ? "%+.1f%%" : "%+d", p.nvalue, std::move(p.des)};
             l.t.cfg_equip_prop.insert_or_assign(p.nid, std::move(row));
         });
     }},
};

}  // namespace

ConfigData::ConfigData(Client& client) : client_(client) {
    cfg_equip_etype = {{1, "Main-H"},   {2, "Off-H"}, {3, "Helm"},    {5, "Chest"},   {6, "Belt"},
                       {7, "Leggings"}, {8, "Boots"}, {10, "Gloves"}, {12, "Amulet"}, {14, "Ring"}};
    // Copied after the first table is filled; the two differ only in the name of slot 1.
    cfg_equip_etype2 = cfg_equip_etype;
    cfg_equip_etype2[1] = "Weapon";
    cfg_jobs = {{1, "Warrior"}, {2, "Hunter"}, {3, "Mage"}};
    cfg_senior = {{1, ""},       {2, ""},         {3, ""},        {4, "Berserker"}, {5, "Paladin"}, {6, "Beast Master"},
                  {7, "Ranger"}, {8, "Arcanist"}, {9, "Conjurer"}};
    cfg_skillUpgrade_color = {{1, "Green"}, {2, "Blue"}, {3, "Purple"}, {4, "Gold"}, {5, "Red"}};
    cfg_influence_name = {{"0", "Unoccupied"}, {"1001", "Empire"}, {"1002", "Union"}, {"1003", "Council"}};
    cfg_club_lv = {{0, 0},      {1, 3000},   {2, 10000},   {3, 25000},   {4, 64000}, {5, 155000},
                   {6, 338000}, {7, 665000}, {8, 1200000}, {9, 2019000}, {10, 0}};
    const long long schoolUp[] = {500,  900,   1400,  2000,  2700,  3500,  4400,  5400,  6500,  7700,
                                  9000, 10400, 11900, 13500, 15200, 17000, 18900, 20900, 23000, 25200};
    // Steps count from 1 while the array counts from 0. Two steps share a school level: steps 1
    // and 2 give (1+1)/2 = 1 and (2+1)/2 = 1, step 3 gives 2, and step 20 gives 10.
    for (int step = 1; step <= 20; ++step) {
        cfg_club_schoolUp[step] = schoolUp[step - 1];
        cfg_club_schoolLv[step] = (step + 1) / 2;
    }
    cfg_club_shop = {{12, 8, 500, 1}, {11, 1, 500, 2},  {41, 6, 500, 3},
                     {42, 2, 500, 4}, {21, 12, 500, 5}, {22, 4, 500, 6}};
    cfg_honor_shop = {{4, 200}, {11, 300}, {12, 30}, {13, 300}, {41, 50}, {42, 150}, {43, 400}};

    // Numbers the rows from 1 in the order written, so the position in each list below is the
    // lookup key. Sorting a list by price would change which entry a key means.
    auto prices = [](std::initializer_list<UgPriceRow> rows) {
        UgPriceTable t;
        int i = 1;
        for (const auto& r : rows) t[i++] = r;
        return t;
    };
    cfg_ug_price = prices({{30, 300}, {500, 5000}, {300, 3000}, {100, 1000}, {50, 500}, {10, 100}});
    cfg_ug_price_gangtai = prices({{150, 300}, {2500, 5000}, {1500, 3000}, {500, 1000}, {250, 500}, {50, 100}});
    cfg_ug_price_appstore_gangtai = prices({{150, 300}, {2490, 4980}, {1490, 2980}, {490, 980}, {240, 480}, {60, 120}});
    cfg_ug_price_gangtaien = prices({{15, 300}, {100, 2000}, {50, 1000}, {20, 400}, {10, 200}, {2, 40}});
    cfg_ug_price_gangtaien2 = prices({{15, 300}, {100, 2000}, {50, 1000}, {20, 400}, {10, 200}, {5, 100}});
    cfg_ug_price_gangtaiiosen =
        prices({{14.99, 300}, {99.99, 2050}, {49.99, 1020}, {19.99, 400}, {9.99, 200}, {1.99, 40}});
    cfg_ug_price_appstore = prices({{30, 300}, {518, 5180}, {308, 3080}, {108, 1080}, {50, 500}, {6, 60}});
    // The zero rows here and in the next table bring the lists to six entries, like the other
    // price tables.
    cfg_ug_price_cmgame = prices({{30, 300}, {10, 100}, {20, 200}, {100, 1000}, {0, 0}, {0, 0}});
    cfg_ug_price_cmgameios = prices({{30, 300}, {10, 100}, {20, 200}, {40, 400}, {100, 1000}, {0, 0}});
}

ConfigData::~ConfigData() = default;

// Does nothing once a load has succeeded. Otherwise it tries the file found on the search path,
// then the packaged copy, and throws ScriptError if neither can be used.
void ConfigData::loadCfgData() {
    if (cfgInited) return;
    const auto& files = client_.engine().files();
    std::string path = files.fullPathForFilename(kCfgFile);
    if (path.empty()) tableError("not found");
    std::string fault;
    simdjson::padded_string text;
    // An error code again, true when reading fails. The reason is kept in fault rather than
    // thrown, so an unreadable file gets the same second chance as a malformed one.
    if (simdjson::padded_string::load(path).get(text)) {
        fault = "cannot be read";
    } else {
        try {
            // A padded_string carries the spare bytes simdjson needs after the text, so the parser
            // can work without a copy.
            fill(text.data(), text.size(), true);
            return;
        } catch (const TableFault& e) {
            fault = e.what();
        }
    }
    // A damaged download must not shadow a sound packaged file.
    if (auto packaged = files.fallbackFor(kCfgFile, fault)) {
        // The last attempt: a fault in this copy comes out of loadCfgText as a ScriptError.
        loadCfgText(*packaged);
        return;
    }
    tableError(fault);
}

// Loads from text already in memory and does not look at cfgInited, so a call replaces tables
// loaded earlier.
void ConfigData::loadCfgText(const std::string& text) {
    try {
        // simdjson may read a fixed number of bytes past the end of its input. If the string's
        // capacity covers them the text is parsed in place; if not, fill has the parser make a
        // padded copy.
        fill(text.data(), text.size(), text.capacity() >= text.size() + simdjson::SIMDJSON_PADDING);
    } catch (const TableFault& e) {
        tableError(e.what());
    }
}

namespace {
// The rule of isFirst, given the worlds of maps m - 1, m and m + 1 (none for a missing map).
int firstOfWorld(long long n, long long m, std::optional<long long> before, std::optional<long long> world,
                 std::optional<long long> after) {
    // A missing map matches nothing, not even another missing map.
    auto same = [](std::optional<long long> a, std::optional<long long> b) { return a && b && *a == *b; };
    if (m == 1) return 1;
    if (m == n) return same(before, world) ? 0 : 1;
    // Between the ends, a map counts as first when the next map shares its world and the previous
    // one does not. With n = 5 and worlds 1, 1, 2, 2, 3 for maps 1 to 5, the results are 1, 0, 1,
    // 0, 1; the last comes from the rule for m == n above.
    return same(after, world) && !same(before, world) ? 1 : 0;
}
}  // namespace

// Applies the rule to the tables in use, with n chosen by the caller; fill stores the answer for
// its own n in each row.
int ConfigData::isFirst(long long n, long long m) const {
    auto world = [this](long long id) -> std::optional<long long> {
        const MapRow* row = findRow(cfg_map, id);
        return row ? std::optional<long long>(row->wid) : std::nullopt;
    };
    // The guards here and on the next line avoid signed overflow at the two ends of the key range.
    auto before = m > INT64_MIN ? world(m - 1) : std::nullopt;
    auto after = m < INT64_MAX ? world(m + 1) : std::nullopt;
    return firstOfWorld(n, m, before, world(m), after);
}

// Replaces the loaded tables as a whole. A fault leaves them reset to their defaults, neither half
// filled nor holding the previous load.
void ConfigData::fill(const char* data, std::size_t size, bool padded) {
    LoadedTables& tables = *this;
    tables = LoadedTables{};
    // The elements point into memory owned by the parser, so it must outlive the walk over the
    // sections. Rows may outlive it because assign copies text into their own strings.
    simdjson::dom::parser parser;
    El root;
    // The third argument asks simdjson to copy the text into a padded buffer when the caller could
    // not promise the spare bytes.
    if (auto error = parser.parse(data, size, !padded).get(root))
        fail(std::string("not valid JSON: ") + simdjson::error_message(error));
    simdjson::dom::object sections;
    if (root.get_object().get(sections)) fail("not a record of sections");

    LoadedTables fresh;
    SectionLoad load{fresh};
    bool seen[std::size(kSections)] = {};
    for (auto member : sections) {
        for (std::size_t i = 0; i < std::size(kSections); ++i) {
            // A section the client does not know matches no entry and is passed over without a
            // message.
            if (kSections[i].name == member.key) {
                kSections[i].fill(load, member.key, member.value);
                seen[i] = true;
                break;
            }
        }
    }
    // A missing section is logged, not treated as a fault; its table keeps its default state.
    for (std::size_t i = 0; i < std::size(kSections); ++i)
        if (!seen[i]) cclog("static tables: no section %s", kSections[i].name);

    // Maps 1..n are the ones numbered without a gap from 1.
    auto& maps = fresh.cfg_map;
    // With map ids 1, 2, 3 and 5 this stops at n = 3, so map 3 is judged by the rule for the last
    // map.
    long long n = 0;
    while (maps.count(n + 1)) ++n;
    for (auto it = maps.begin(); it != maps.end(); ++it) {
        // The table is ordered, so the neighbours are beside the row (and
        // comparing that way cannot overflow at the ends of the key range).
        auto prev = it == maps.begin() ? maps.end() : std::prev(it);
        auto next = std::next(it);
        auto wid = [](const MapRow& r) { return std::optional<long long>(r.wid); };
        // A neighbour in the table counts only if its id is adjacent: for ids 3 and 5, neither
        // sees the other.
        std::optional<long long> before =
            prev != maps.end() && prev->first + 1 == it->first ? wid(prev->second) : std::nullopt;
        std::optional<long long> after =
            next != maps.end() && next->first - 1 == it->first ? wid(next->second) : std::nullopt;
        // Uses the shared rule rather than the isFirst method, because that method reads this
        // object's cfg_map, which is still reset at this point.
        it->second.isFirst = firstOfWorld(n, it->first, before, it->second.wid, after);
    }

    fresh.cfg_vip_max = load.maxVip;
    fresh.cfgInited = true;
    // Comes after the last step that reads fresh. load stays usable for its maxima, which are
    // plain numbers of its own.
    tables = std::move(fresh);
    auto& user = client_.user();
    // Raises the user's limit but does not lower it: with maxulv at 60 and a file ending at level
    // 50, it stays 60.
    user.maxulv = std::max(user.maxulv, load.maxLv);
}

}  // namespace game
