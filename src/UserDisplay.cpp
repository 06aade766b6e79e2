// Names and images of the player record's display helpers.

#include <algorithm>

#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/User.h"

namespace game {

std::string User::getUserImg(long long job, long long sex, long long) {
    static const char* const kMale[] = {"res/hero/imghero_005.jpg", "res/hero/imghero_001.jpg",
                                        "res/hero/imghero_003.jpg"};
    static const char* const kFemale[] = {"res/hero/imghero_006.jpg", "res/hero/imghero_002.jpg",
                                          "res/hero/imghero_004.jpg"};
    if (job < 1 || job > 3) return "";
    return (sex == 1 ? kMale : kFemale)[job - 1];
}

std::string User::getJobName(long long job, int mode, long long cls) const {
    const auto& data = client_.configData();
    auto name = [](const std::map<int, std::string>& table, long long id) -> std::string {
        auto it = table.find(static_cast<int>(id));
        return it == table.end() ? "" : it->second;
    };
    if (mode == 2) return name(data.cfg_jobs, job);
    if (mode == 3) return cls != 0 ? name(data.cfg_senior, cls) : name(data.cfg_jobs, job);
    return senior != 0 ? name(data.cfg_senior, senior) : name(data.cfg_jobs, job);
}

long long User::getEquipLevel(const GearRecord& gear) const {
    const EquipRow* row = findRow(client_.configData().cfg_equip, gear.ceid);
    return row ? std::max<long long>(row->lv / 5 * 5, 1) : 0;
}

std::string User::getEquipName(const GearRecord& gear, const std::string& name) const {
    const EquipRow* row = findRow(client_.configData().cfg_equip, gear.ceid);
    if (!row) return "Wrong gear";
    std::string out = "Lv" + std::to_string(getEquipLevel(gear)) + " " + (name.empty() ? row->ename : name);
    if (gear.uplv > 0) out += "+" + std::to_string(gear.uplv);
    return out;
}

}  // namespace game
