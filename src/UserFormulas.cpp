// The stat and gear formulas of the player record. Everything is computed in
// double precision in the order the formulas are written; floor rounds toward
// minus infinity and whole() is the one shared rounding.

#include <cmath>

#include "src/Json.h"
#include "src/User.h"

namespace game {

namespace {

double get(const PropsTable& t, int prop) {
    auto it = t.find(prop);
    return it == t.end() ? 0 : it->second;
}

}  // namespace

double User::starFactor(long long star) {
    switch (star) {
        case 0:
            return 0.2;
        case 1:
            return 0.4;
        case 2:
            return 0.6;
        case 3:
            return 0.8;
        case 4:
            return 1;
        default:
            return 0;
    }
}

double User::slotFactor(long long slot) {
    switch (slot) {
        case 1:
            return 2;
        case 2:
        case 6:
        case 8:
        case 10:
        case 14:
            return 1;
        case 3:
        case 5:
        case 7:
        case 12:
            return 0.5;
        default:
            return 0;
    }
}

PropsTable User::getBaseProps(long long job, long long level) {
    struct Row {
        double base[4];
        double growth[4];
    };
    static constexpr Row kRows[] = {
        {{11, 9, 9, 11}, {3, 1, 1, 2}},
        {{9, 12, 9, 10}, {1, 3, 1, 2}},
        {{9, 9, 12, 10}, {1, 1, 3, 2}},
    };
    PropsTable p;
    if (job >= 1 && job <= 3) {
        const Row& r = kRows[job - 1];
        for (int i = 0; i < 4; ++i) p[i + 1] = r.base[i] + r.growth[i] * static_cast<double>(level);
    } else {
        for (int i = 1; i <= 4; ++i) p[i] = 0;
    }
    p[10] = 5;
    p[11] = 10;
    return p;
}

void User::updateSecondProps(PropsTable& P, long long j, long long level) const {
    const double L = static_cast<double>(level);
    P[26] = get(P, 26) + get(P, 4) * 10;
    P[27] = get(P, 27) + L * 20;
    P[31] = get(P, 31) + get(P, 1);
    P[7] = static_cast<double>(whole(get(P, 7) + get(P, 1) * 0.6 + 0.6 * L * L));
    P[8] = get(P, 8) + get(P, 2) * 0.2;
    P[12] = get(P, 12) + get(P, 2);
    P[6] = get(P, 6) + get(P, 3);
    P[9] = get(P, 9) + get(P, 4);
    P[5] = get(P, 5);
    P[46] = get(P, 46);
    P[47] = get(P, 47);
    int m = 0;
    if (j >= 1 && static_cast<std::size_t>(j) <= dmgAddTable.size()) m = dmgAddTable[static_cast<std::size_t>(j - 1)];
    P[10] = get(P, 10) + get(P, m) * 0.5;
    P[11] = get(P, 11) + get(P, m);
}

void User::equipPropsToTable(PropsTable& table, const std::string& pairs) {
    for (const auto& piece : splitText(pairs, ',')) {
        auto parts = splitText(piece, '|');
        if (parts.empty()) continue;
        long long id = jint(json(parts[0]));
        if (id < INT32_MIN || id > INT32_MAX) continue;
        double value = parts.size() > 1 ? jnum(json(parts[1])) : 0;
        table[static_cast<int>(id)] += value;
    }
}

void User::onEquipProps(const std::string& pairs) {
    userEquipProps.clear();
    equipPropsToTable(userEquipProps, pairs);
}

double User::getRealPvalue(double b, long long s, long long u, double m1, double m2) {
    const double n = std::floor(static_cast<double>(u) / 5);
    const double r = static_cast<double>(u % 5);
    const double k = 0.1 * static_cast<double>(u) + 0.25 * n * (n - 1) / 2 + 0.05 * n * r;
    return std::floor((1 + k * starFactor(s)) * b * m1 * m2);
}

User::UpInfo User::getEquipUpInfo(long long s, long long u, long long lv, long long slot) {
    const double f = (std::floor(static_cast<double>(u) / 5) * 0.05 + 0.1) * starFactor(s);
    const double u1 = static_cast<double>(u + 1);
    const double lvFactor = 0.5 * static_cast<double>(lv) + 4.5;
    double cost;
    if (lv > 100)
        cost = std::floor((0.2 * u1 * u1 + 5 * u1 + 5) * lvFactor * f * (1 + f) * slotFactor(slot));
    else
        cost = std::floor((0.1 * u1 * u1 + 5 * u1 + 5) * lvFactor * f * slotFactor(slot));
    return {whole(cost), whole(std::floor(100 * f))};
}

long long User::getRonglianValue(long long star) {
    switch (star) {
        case 0:
            return 5;
        case 1:
            return 10;
        case 2:
            return 20;
        case 3:
            return 50;
        case 4:
            return 150;
        default:
            return 0;
    }
}

std::string User::starToText(long long star) {
    static constexpr const char* kNames[] = {"White", "Green", "Blue", "Purple", "Orange"};
    if (star >= 0 && star <= 4) return kNames[star];
    return "Unknown Color" + std::to_string(star);
}

engine::Color3B User::starToColor(long long star, long long red) {
    static constexpr engine::Color3B kColors[] = {
        {99, 99, 99}, {19, 255, 19}, {0, 153, 255}, {255, 51, 255}, {255, 204, 0}};
    if (red == 1 || star < 0 || star > 4) return {255, 0, 0};
    return kColors[star];
}

}  // namespace game
