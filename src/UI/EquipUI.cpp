#include "src/UI/EquipUI.h"

#include "src/Client.h"
#include "src/Json.h"
#include "src/Model/Gear.h"
#include "src/User.h"

namespace game {

EquipUI::EquipUI(Client& client) : Screen(client, kName, kLayout) {}

void EquipUI::onCreate() {
    ui.button("btn_ele");
    ui.button("btn_more_detail");
}

const std::map<int, int>& EquipUI::basearr() { return statBoosters(); }

void EquipUI::getEquip(std::function<void()> next) {
    client_.sendCommand("getEquip", [this, next = std::move(next)](const json& payload) {
        onEquip(payload);
        if (next) next();
    });
}

void EquipUI::onEquip(const json& payload) {
    // The game result is not examined.
    EquipInfoRecord info = EquipInfoRecord::from(at(payload, 2));
    auto& user = client_.user();
    user.onEquipProps(info.ep);
    // Each list becomes exactly the ids the server sent: a place emptied
    // since the last load must not keep its old skill.
    user.userSkill = info.skill;
    user.userPvpSkill = info.pvpskill;
    user.userCvcSkill = info.cvcskill;
    user.userBossSkill = info.bossskill;
    user.userSeniorSkill = info.seniorskill;
    for (const auto& [element, level] : info.element) user.elementLevel[element] = level;
    if (info.research)
        for (const auto& [id, level] : *info.research) user.userManorSkill[id] = level;
    user.partnerid = info.partnerid;
    user.partnerBuild = info.partnerbuild;
    refreshUI();
}

double EquipUI::total(int prop) const {
    const auto& u = client_.user();
    double raw = propValue(u.userProps, prop) + propValue(u.userEquipProps, prop) + propValue(u.userEleProps, prop) +
                 propValue(u.userSkillProps, prop) + propValue(u.userSeniorProps, prop) +
                 propValue(u.userManorProps, prop);
    auto booster = basearr().find(prop);
    if (booster == basearr().end()) return raw;
    int q = booster->second;
    double pct = propValue(u.userEquipProps, q) + propValue(u.userEleProps, q) + propValue(u.userManorProps, q) +
                 propValue(u.userSeniorProps, q) + propValue(u.userSkillProps, q);
    return static_cast<double>(whole(raw * (1 + pct / 10000)));
}

void EquipUI::refreshUI() {
    auto& user = client_.user();
    user.onSkillProps(user.userSkill);
    user.onEleProps(user.elementLevel);
    user.onSeniorProps(user.userSeniorSkill);
    user.onManorProps(user.userManorSkill);

    user.userProps = User::getBaseProps(user.ujob, user.ulv);
    PropsTable t;
    for (int p = 1; p <= 4; ++p) t[p] = total(p);
    user.updateSecondProps(t, user.ujob, user.ulv);
    for (const auto& [prop, value] : t)
        if (prop == 10 || prop == 11 || !user.userProps.count(prop)) user.userProps[prop] = value;
}

}  // namespace game
