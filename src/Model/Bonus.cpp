/*
 * Computes bonus tables and stat totals from static tables and the ids or levels passed in. The
 * table builders each return a fresh map; StatTables sums several such maps through pointers and
 * applies boosters; otherPlayerTotals uses it twice, first for the main attributes and then for
 * the final sheet. The artifact and enchant totals stand apart and work straight from the worn
 * gear, whose pointers must not be null.
 */
#include "src/Model/Bonus.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "src/ConfigData.h"
#include "src/Json.h"

namespace game {

std::pair<int, double> propAndValue(const std::string& text) {
    auto parts = splitText(text, '|');
    if (parts.size() < 2) return {0, 0};
    long long id = jint(json(parts[0]));
    // Checked before the cast to int, which could otherwise turn a large id into another prop.
    if (id < INT32_MIN || id > INT32_MAX) return {0, 0};
    return {static_cast<int>(id), jnum(json(parts[1]))};
}

long long buffValueBySid(long long sid, const BuffRow& buff, std::size_t position) {
    const std::string* text = nullptr;
    if (sid < 1000) {
        text = &buff.bvalue;
    } else {
        const std::string* grades[] = {&buff.bvalue1, &buff.bvalue2, &buff.bvalue3, &buff.bvalue4, &buff.bvalue5};
        // The last digit of a graded sid is the grade: 1033 reads bvalue3, while 1030 has no grade
        // list and gives 0.
        long long g = sid % 10;
        if (g < 1 || g > 5) return 0;
        text = grades[g - 1];
    }
    auto values = splitText(*text, ',');
    if (position < 1 || position > values.size()) return 0;
    return whole(jnum(json(values[position - 1])));
}

PropsTable skillBonus(const LoadedTables& cfg, const std::vector<long long>& skills) {
    // Passive skills by the first three digits of their id: the prop they
    // raise and where its value sits in the buff row.
    static constexpr struct {
        long long prefix;
        int prop;
        std::size_t position;
    } kPassives[] = {{103, 48, 2}, {110, 13, 1}, {208, 14, 2}, {210, 38, 1}, {305, 40, 2}, {310, 37, 2}, {403, 14, 2},
                     {505, 39, 1}, {603, 48, 2}, {605, 38, 2}, {901, 21, 2}, {904, 48, 2}, {905, 13, 1}};
    PropsTable out;
    for (long long id : skills) {
        if (id < 100) continue;
        // Digits are cut from the right until three remain: 1034 becomes 103, which sets prop 48
        // from the second value of the buff row.
        long long prefix = id;
        while (prefix >= 1000) prefix /= 10;
        for (const auto& p : kPassives) {
            if (p.prefix != prefix) continue;
            const SkillRow* skill = findRow(cfg.cfg_skill, id);
            const BuffRow* buff = skill ? findRow(cfg.cfg_buff, skill->buffid) : nullptr;
            // A missing skill or buff row still writes 0, replacing what an earlier skill set for
            // the prop.
            out[p.prop] = skill && buff ? static_cast<double>(buffValueBySid(skill->sid, *buff, p.position)) : 0;
            break;
        }
    }
    return out;
}

double elementSvalue(const LoadedTables& cfg, long long key, int prop) {
    if (key % 10000 == 0) return 0;
    const ElementRow* row = findRow(cfg.cfg_element, key);
    if (!row) return 0;
    double value = 0;
    // There is no early exit, so the last pair wins if a prop is listed twice.
    for (const auto& pair : splitText(row->svalue, ',')) {
        auto parts = splitText(pair, '|');
        if (parts.size() >= 2 && jint(json(parts[0])) == prop) value = jnum(json(parts[1]));
    }
    return value;
}

PropsTable elementBonus(const LoadedTables& cfg, const std::map<long long, long long>& levels) {
    // Element -> the props its level sets.
    static constexpr struct {
        long long element;
        int props[2];
        int count;
    } kElements[] = {{1, {10, 11}, 2}, {2, {5, 0}, 1}, {3, {34, 0}, 1}, {4, {39, 0}, 1}};
    PropsTable out;
    for (const auto& e : kElements) {
        auto it = levels.find(e.element);
        // Element 2 at level 15 gives key 20015. Without a level the key is 20000, which
        // elementSvalue answers with 0, so the element's props are still written.
        long long key = e.element * 10000 + (it == levels.end() ? 0 : it->second);
        for (int i = 0; i < e.count; ++i) out[e.props[i]] = elementSvalue(cfg, key, e.props[i]);
    }
    return out;
}

PropsTable seniorBonus(const LoadedTables& cfg, const std::vector<long long>& skills, bool doubled) {
    PropsTable out;
    for (long long id : skills) {
        const SkillRow* skill = findRow(cfg.cfg_skill, id);
        if (!skill) continue;
        auto [prop, value] = propAndValue(skill->seniorvalue);
        // Made whole before doubling, so a fraction in the table is not doubled into a unit.
        double v = static_cast<double>(whole(value));
        out[prop] = doubled ? v * 2 : v;
    }
    return out;
}

PropsTable manorBonus(const LoadedTables& cfg, const std::map<long long, long long>& research) {
    PropsTable out;
    for (const auto& [id, level] : research) {
        const ResearchRow* row = findRow(cfg.cfg_research, id);
        if (!row) continue;
        auto [prop, value] = propAndValue(row->value);
        // Made whole before the product, so fractions do not add up over levels.
        out[prop] = static_cast<double>(whole(value)) * static_cast<double>(level);
    }
    return out;
}

double StatTables::raw(int prop) const {
    double sum = 0;
    for (const PropsTable* t : all) sum += propValue(*t, prop);
    return sum;
}

std::optional<double> StatTables::boost(int prop) const {
    if (!boosters) return std::nullopt;
    auto it = boosters->find(prop);
    if (it == boosters->end()) return std::nullopt;
    double sum = 0;
    for (const PropsTable* t : boosting) sum += propValue(*t, it->second);
    // Booster values are ten-thousandths: a sum of 1500 gives 1.15.
    return 1 + sum / 10000;
}

double StatTables::effective(int prop) const {
    const double r = raw(prop);
    auto b = boost(prop);
    // A prop with a booster is made whole even when the boosters sum to 0; one without keeps its
    // fraction.
    return b ? static_cast<double>(whole(r * *b)) : r;
}

const std::map<int, int>& heroBoosters() {
    static const std::map<int, int> kBoosters = [] {
        auto m = statBoosters();
        // Works on a copy, so the map behind statBoosters() keeps its entry for 27.
        m.erase(27);
        return m;
    }();
    return kBoosters;
}

PropsTable otherPlayerTotals(PropsTable base, const PropsTable& gear, const std::vector<const PropsTable*>& bonus,
                             long long job, long long level) {
    // The tables point at base itself, so the values merged into base below are seen by the second
    // round of effective().
    StatTables tables{{&base, &gear}, {&base, &gear}, &heroBoosters()};
    for (const PropsTable* t : bonus) {
        tables.all.push_back(t);
        tables.boosting.push_back(t);
    }
    PropsTable derived;
    for (int p = 1; p <= 4; ++p) derived[p] = tables.effective(p);
    addSecondProps(derived, job >= 1 && job <= 3 ? static_cast<int>(job) : 0, level);
    // Only 10 and 11 replace what base holds. Attributes 1 to 4 that base lists keep their plain
    // values; writing the boosted ones there would count gear and boosters twice.
    for (const auto& [prop, value] : derived)
        if (prop == 10 || prop == 11 || !base.count(prop)) base[prop] = value;
    PropsTable out;
    for (int p : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 26, 27, 31}) out[p] = tables.effective(p);
    return out;
}

const std::map<int, double>& artifactFactors() {
    static const std::map<int, double> kFactors = {
        {13, 700}, {14, 400}, {16, 300}, {17, 300}, {21, 200}, {24, 300}, {25, 20},  {28, 500},
        {29, 1000}, {30, 1000}, {33, 800}, {34, 800}, {35, 800}, {36, 800}, {37, 800}, {38, 800},
        {39, 500}, {46, 8},    {47, 8},   {48, 800}, {49, 8}};
    return kFactors;
}

std::map<int, double> artifactTotals(const std::vector<const GearRecord*>& worn, bool enhancementCounts) {
    long long lowest = 0;
    if (enhancementCounts && !worn.empty()) {
        // The lowest enhancement is taken over all worn pieces, including the suit pieces and
        // tierless ones that the summing loop skips.
        lowest = worn.front()->uplv;
        for (const GearRecord* g : worn) lowest = std::min(lowest, g->uplv);
    }
    std::map<int, double> out;
    auto add = [&out](long long prop, double tiers) {
        if (prop <= 0 || prop > INT32_MAX) return;
        auto factor = artifactFactors().find(static_cast<int>(prop));
        out[static_cast<int>(prop)] += factor == artifactFactors().end() ? 0 : tiers * factor->second;
    };
    for (const GearRecord* g : worn) {
        if (g->advlv <= 0 || g->issuit != 0) continue;
        const double tiers = static_cast<double>(g->advlv + (enhancementCounts ? std::min(g->advlv, lowest) : 0));
        // Two props can be packed into one number: 13025 means 13 and 25. With advlv 3 and a
        // counted lowest enhancement of 2 there are 5 tiers, adding 3500 to prop 13 and 100 to
        // prop 25.
        if (g->advp >= 1000) {
            add(g->advp / 1000, tiers);
            add(g->advp % 1000, tiers);
        } else {
            add(g->advp, tiers);
        }
    }
    return out;
}

std::map<int, double> enchantTotals(const LoadedTables& cfg, const std::vector<const GearRecord*>& worn) {
    constexpr long long kNoEnchantment = 16;
    std::map<int, double> out;
    for (const GearRecord* g : worn) {
        if (g->enclv <= 0 || g->encp == kNoEnchantment || g->encp <= 0 || g->encp > INT32_MAX) continue;
        auto slot = cfg.cfg_enchant.find(g->etype);
        if (slot == cfg.cfg_enchant.end()) continue;
        const EnchantRow* row = findRow(slot->second, g->encp);
        // The level is above 0 here, so the cast cannot wrap. Levels count from 1: level 3 needs
        // three values and reads lvArr[2].
        if (!row || static_cast<std::size_t>(g->enclv) > row->lvArr.size()) continue;
        out[static_cast<int>(g->encp)] += row->lvArr[static_cast<std::size_t>(g->enclv - 1)] / 100;
    }
    return out;
}

}  // namespace game
