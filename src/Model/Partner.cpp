/*
 * Reads hero records and computes a hero's stats and power at a given level. PartnerRecord::from
 * keeps the raw texts and fills the parsed tables from them; partnerListFrom keeps only heroes
 * with a usable id of their own. partnerStats then reads those tables, not the texts, so a record
 * whose texts change needs its tables filled again.
 */
#include "src/Model/Partner.h"

#include <set>

#include "src/Json.h"
#include "src/Log.h"

namespace game {

Growths growthsFrom(const std::string& text) {
    Growths out{};
    auto pieces = splitText(text, ',');
    // Surplus pieces are ignored, and growths the text lacks keep their initial value.
    for (std::size_t i = 0; i < out.size() && i < pieces.size(); ++i) out[i] = textNum(pieces[i]);
    return out;
}

std::vector<long long> PartnerRecord::skillIds() const {
    std::vector<long long> ids;
    for (const auto& piece : splitText(skill, ',')) {
        // A hero has at most four skills, so anything after the fourth piece is ignored.
        if (ids.size() == 4) break;
        ids.push_back(whole(textNum(piece)));
    }
    return ids;
}

PartnerRecord PartnerRecord::from(const json& v) {
    PartnerRecord h;
    h.partnerid = jint(field(v, "partnerid"));
    h.name = jstr(field(v, "name"));
    h.mainp = jint(field(v, "mainp"));
    h.picindex = jint(field(v, "picindex"));
    h.partnerbase = jstr(field(v, "partnerbase"));
    h.upep = jstr(field(v, "upep"));
    h.oldep = jstr(field(v, "oldep"));
    h.partnerep = jstr(field(v, "partnerep"));
    h.oldzhuanjing = jstr(field(v, "oldzhuanjing"));
    h.newzhuanjing = jstr(field(v, "newzhuanjing"));
    h.skill = jstr(field(v, "skill"));
    // The tables are parsed from the texts just stored, so these calls must follow the assignments
    // above.
    addPropPairs(h.baseProps, h.partnerbase);
    addPropPairs(h.upProps, h.upep);
    addPropPairs(h.oldProps, h.oldep);
    addPropPairs(h.equipProps, h.partnerep);
    h.oldzhuanjingProps = growthsFrom(h.oldzhuanjing);
    h.newzhuanjingProps = growthsFrom(h.newzhuanjing);
    return h;
}

std::vector<PartnerRecord> partnerListFrom(const json& list) {
    std::vector<PartnerRecord> out;
    if (!list.is_array() && !list.is_object()) return out;
    // Ids already taken: of two records with the same id, the first in the list is kept.
    std::set<long long> ids;
    const std::size_t n = count(list);
    for (std::size_t i = 1; i <= n; ++i) {
        PartnerRecord h = PartnerRecord::from(at(list, i));
        // Gear names its wearer by this id: 0 is the bag and 1 the player.
        if (h.partnerid <= 1 || !ids.insert(h.partnerid).second) {
            cclog("getPartner: hero %d of the list has no id of its own; left out", i);
            continue;
        }
        out.push_back(std::move(h));
    }
    return out;
}

PartnerStats partnerStats(const PartnerRecord& hero, long long level) {
    const double L = static_cast<double>(level);
    const PropsTable& gear = hero.equipProps;
    auto G = [&gear](int p) { return propValue(gear, p); };
    // G gives the gear's value as it is, for the boosters; g gives it as a whole number, for
    // adding to stats.
    auto g = [&G](int p) { return static_cast<double>(whole(G(p))); };

    double A[5] = {}, T[5] = {};
    PropsTable derived;
    for (int k = 1; k <= 4; ++k) {
        // A is the attribute without gear, T the total with gear and its booster 40 + k. Base 10,
        // growth 1.5 at level 20 and old 5 make A = 45; gear 15 and a booster of 2500 make T = (45
        // + 15) x 1.25 = 75.
        A[k] = propValue(hero.baseProps, k) + propValue(hero.upProps, k) * L +
               static_cast<double>(whole(propValue(hero.oldProps, k)));
        T[k] = static_cast<double>(whole((A[k] + g(k)) * (1 + G(40 + k) / 10000)));
        derived[k] = T[k];
    }
    // The secondary props are derived from the totals, so derived must hold T at this point. A
    // mainp outside 1 to 3 is passed as 0.
    addSecondProps(derived, hero.mainp >= 1 && hero.mainp <= 3 ? static_cast<int>(hero.mainp) : 0, level);
    // The attributes go back to their values without gear, because the loop below adds the gear
    // itself and would otherwise count it twice.
    for (int k = 1; k <= 4; ++k) derived[k] = A[k];

    const Growths& z = hero.oldzhuanjingProps;
    // Extra amount of five props, scaled by the trained growths. It uses the totals with gear:
    // T[1] = 200 and z[0] = 0.5 add 100 to prop 31.
    auto growth = [&](int p) {
        switch (p) {
            case 31:
                return T[1] * z[0];
            case 12:
                return 1.5 * T[2] * z[1];
            case 6:
                return T[3] * z[2];
            case 26:
                return 10 * T[4] * z[3];
            case 27:
                return 20 * L * z[4];
            default:
                return 0.0;
        }
    };

    PartnerStats stats;
    PropsTable all = derived;
    // emplace leaves existing keys alone, so props found only on gear join with a base of 0 and
    // the loop below visits them too.
    for (const auto& [p, value] : gear) all.emplace(p, 0);
    for (const auto& [p, base] : all) {
        // Gear and growth are added before the booster multiplies, so the booster raises them as
        // well as the base.
        double S = base + g(p) + growth(p);
        auto booster = statBoosters().find(p);
        // A hero's MP has no booster and stays as it is.
        if (booster != statBoosters().end() && p != 27)
            S = static_cast<double>(whole(S * (1 + G(booster->second) / 10000)));
        stats.props[p] = S;
    }

    auto V = [&stats](int p) { return stats.value(p); };
    // Power is built from the finished stats, so it must follow the loop, and it is made whole
    // only once, at the end. At level 70 the factor (70 + L) / 70 is 2, so props 10 and 11 summing
    // to 100 with prop 17 at 0 bring 200. Props 46, 47 and 49 are divided by 100, the other rates
    // by 10000.
    stats.power = whole((V(10) + V(11)) * (1 + V(17) / 10000) * (70 + L) / 70 + V(26) / 10 + V(27) * L / 60 +
                        V(5) * (1 + 4 * V(21) / 10000) + V(31) * (1 + 40 * V(25) / 10000) + V(6) * (1 + V(47) / 100) +
                        V(7) * (1 + V(49) / 100) + 5 * V(8) * (1 + V(46) / 100) + V(12) * (1 + V(13) / 10000) +
                        V(9) * (1 + 4 * V(24) / 10000));
    return stats;
}

}  // namespace game
