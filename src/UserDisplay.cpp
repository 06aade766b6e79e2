// Gear and display helpers of the player record: names, colours, order and
// props of gear, character images and the sales the server runs. They keep
// no state but the sale table.

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/Functions.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/UI/Refusal.h"
#include "src/User.h"

namespace game {

namespace {

constexpr engine::Color3B kRed{255, 0, 0};

// A kind-2 prop is hundredths of a percent; every other kind a whole number.
bool isPercent(const PropRow& row) { return row.ntype == 2; }

// Expects a value already scaled for display, so callers divide percent props by 100 first. The
// sign is always printed: 12 gives "+12", and a percent of 1.5 gives "+1.5%".
std::string formatSigned(const PropRow& row, double shown) {
    if (isPercent(row)) return fmt::sprintf("%+.1f%%", shown);
    return fmt::sprintf("%+d", whole(shown));
}

}  // namespace

// --- gear lists

bool User::equipCompare(const GearRecord& a, const GearRecord& b) const {
    // Two gears equal on score, artifact flag and template level return false both ways round,
    // which a sort needs from its comparison.
    if (a.score != b.score) return a.score > b.score;
    // The flags differ here, so the flag of a alone tells which one is the artifact.
    if (isAdvEquip(a) != isAdvEquip(b)) return isAdvEquip(a);
    const auto& equip = client_.configData().cfg_equip;
    // A gear whose template is unknown ranks as level 0 instead of failing.
    const EquipRow* ta = findRow(equip, a.ceid);
    const EquipRow* tb = findRow(equip, b.ceid);
    return (ta ? ta->lv : 0) > (tb ? tb->lv : 0);
}

std::string User::equipToString(const std::vector<GearRecord>& list) {
    std::string out;
    for (const auto& g : list) {
        // The text is empty only before the first eid, so no comma leads or trails: eids 7 and 9
        // give "7,9", and an empty list gives "".
        if (!out.empty()) out += ',';
        out += std::to_string(g.eid);
    }
    return out;
}

// --- colours and names

std::string User::starToText(long long star) {
    static constexpr const char* kNames[] = {"White", "Green", "Blue", "Purple", "Orange"};
    if (star >= 0 && star <= 4) return kNames[star];
    return "Unknown Color" + std::to_string(star);
}

engine::Color3B User::starToColor(long long star, long long red) {
    static constexpr engine::Color3B kColors[] = {
        {99, 99, 99}, {19, 255, 19}, {0, 153, 255}, {255, 51, 255}, {255, 204, 0}};
    // The range test must come before the array access. Only a red of exactly 1 forces red; other
    // values leave the grade's colour.
    if (red == 1 || star < 0 || star > 4) return kRed;
    return kColors[star];
}

User::ChengHao User::getChengHao(long long chid) const {
    const ChenghaoRow* row = findRow(client_.configData().cfg_chenghao, chid);
    // An unknown title looks like a type 2 one, but its row is null, so a caller must test row
    // before reading the title's data.
    if (!row) return {nullptr, starToColor(2), "res/ui/images/img_232.png"};
    std::string badge;
    switch (row->type) {
        case 2:
            badge = "res/ui/images/img_232.png";
            break;
        case 3:
            badge = "res/ui/images/img_231.png";
            break;
        case 4:
            badge = "res/ui/images/img_275.png";
            break;
        default:
            break;
    }
    // The title's type is read on the star scale, so type 4 is orange and a type outside 0..4
    // comes out red.
    return {row, starToColor(row->type), badge};
}

engine::Color3B User::getChengHaoTipsColor(long long chid) const {
    const ChenghaoRow* row = findRow(client_.configData().cfg_chenghao, chid);
    // An unknown title falls back to type 2, as in getChengHao. The colours are a separate set
    // from starToColor, so a change to one does not reach the other.
    switch (row ? row->type : 2) {
        case 2:
            return {95, 215, 245};
        case 3:
            return {190, 146, 241};
        case 4:
            return {204, 204, 0};
        default:
            return {99, 99, 99};
    }
}

std::string User::getJobName(long long job, long long mode, long long cls) const {
    const auto& cfg = client_.configData();
    auto name = [](const std::map<int, std::string>& table, long long id) {
        // The tables have int keys. Without the range test an id such as 4294967297 would narrow
        // to 1 and find another entry's name.
        auto it = id >= INT32_MIN && id <= INT32_MAX ? table.find(static_cast<int>(id)) : table.end();
        return it == table.end() ? std::string() : it->second;
    };
    if (mode == 2) return name(cfg.cfg_jobs, job);
    if (mode == 3) return cls == 0 ? name(cfg.cfg_jobs, job) : name(cfg.cfg_senior, cls);
    // Every mode but 2 and 3 ends here. The class comes from this record and then overrides the
    // job passed in, so naming another player's job takes mode 2 or 3.
    return senior != 0 ? name(cfg.cfg_senior, senior) : name(cfg.cfg_jobs, job);
}

long long User::equipLevel(long long ceid) const {
    const EquipRow* row = findRow(client_.configData().cfg_equip, ceid);
    // A known template never gives 0, because the result below is at least 1, so 0 is enough to
    // tell an unknown one.
    if (!row) return 0;
    return std::max(row->lv / 5 * 5, 1LL);  // below 5 (and below 0) it is 1
}

std::string User::getEquipName(const GearRecord& g, const std::string& name) const {
    const EquipRow* row = findRow(client_.configData().cfg_equip, g.ceid);
    if (!row) return "Wrong gear";
    std::string out = "Lv" + std::to_string(equipLevel(g.ceid)) + " " + (name.empty() ? row->ename : name);
    // The suffix appears only from the first upgrade on; a gear at 0 has none.
    if (g.uplv > 0) out += "+" + std::to_string(g.uplv);
    return out;
}

// --- props as text

double User::propFactor(const std::string& factors, long long prop) {
    for (const auto& pair : splitText(factors, ',')) {
        auto parts = splitText(pair, '|');
        // The parts are text, wrapped as json so that the shared number readers can convert them.
        // An entry without a "|" value is skipped, and the first match wins: "1|2,1|3" gives 2 for
        // prop 1.
        if (parts.size() >= 2 && jint(json(parts[0])) == prop) return jnum(json(parts[1]));
    }
    return 1;
}

std::string User::getPropStr(long long prop, double value, const std::string& factors, double multiplier) const {
    const PropRow* row = findRow(client_.configData().cfg_equip_prop, prop);
    if (!row) return "";
    // A percent prop of 150 becomes 1.5, and a multiplier of 2 makes it 3.0%. Rounding waits for
    // formatSigned, after the factor is applied, so fractions are not lost between the steps.
    double shown = isPercent(*row) ? value * 0.01 * multiplier : value * multiplier;
    if (!factors.empty()) shown *= propFactor(factors, prop);
    return row->name + " " + formatSigned(*row, shown);
}

std::string User::getPropStr2(long long prop, double value) const {
    const PropRow* row = findRow(client_.configData().cfg_equip_prop, prop);
    if (!row) return "";
    return formatSigned(*row, isPercent(*row) ? value * 0.01 : value);
}

std::string User::getPropStr3(long long prop, double value) const {
    const PropRow* row = findRow(client_.configData().cfg_equip_prop, prop);
    if (!row) return "";
    // Without the plus flag positive values are bare, but a negative one keeps its minus: -150
    // gives "-1.5%".
    if (isPercent(*row)) return fmt::sprintf("%.1f%%", value * 0.01);
    return fmt::sprintf("%d", whole(value));
}

std::string User::itemPropTableToText2(const PropsTable& props, const std::string& factors, double multiplier) const {
    std::string out;
    // The line break is added even when getPropStr returns "", so an unknown prop leaves an empty
    // line.
    for (const auto& [prop, value] : props) out += getPropStr(prop, value, factors, multiplier) + "\n";
    return out;
}

// --- images

namespace {

// Hero image number by sex (1 male, other female) and job 1..3; 0 for none.
int heroImageNumber(long long job, long long sex) {
    static constexpr int kMale[] = {5, 1, 3};
    static constexpr int kFemale[] = {6, 2, 4};
    // Guards the index below. No image has number 0, so callers can use it to mean none.
    if (job < 1 || job > 3) return 0;
    return sex == 1 ? kMale[job - 1] : kFemale[job - 1];
}

}  // namespace

std::string User::getUserImg(long long job, long long sex, long long) {
    int n = heroImageNumber(job, sex);
    // The number is padded to three digits: job 2 with sex 1 is image 1,
    // "res/hero/imghero_001.jpg".
    return n ? fmt::format("res/hero/imghero_{:03d}.jpg", n) : "";
}

std::string User::getUserHeadImg(long long job, long long sex, long long) {
    int n = heroImageNumber(job, sex);
    return n ? fmt::format("res/hero/hero_{:03d}.png", n) : "";
}

std::string User::getUserJobIcon(long long job, long long cls) {
    // The six class icons are numbered in a row from 380, so class 6 uses img_382. Any other class
    // falls through to the job's icon.
    if (cls >= 4 && cls <= 9) return fmt::format("res/ui/images/img_{}.png", 380 + (cls - 4));
    switch (job) {
        case 1:
            return "res/ui/images/img_08.png";
        case 2:
            return "res/ui/images/img_07.png";
        case 3:
            return "res/ui/images/img_09.png";
        default:
            return "";
    }
}

std::string User::getPartnerHead(const json& hero) {
    return "res/hero/p_" + std::to_string(jint(field(hero, "picindex"))) + ".png";
}

// --- sales

void User::refreshSaleInfo() {
    // The reply handler holds this record by pointer, so the record must still exist when the
    // reply comes.
    client_.sendCommand(
        "getGiftActivity3",
        [this](const json& payload) {
            // Cleared before the refusal test, so after a refused request no sale counts as
            // running.
            saleInfo.clear();
            if (refused(client_, payload)) return;
            const json& sales = at(payload, 2);
            // Stores one sale under its numeric id. A bad key is logged and dropped without
            // stopping the other entries.
            auto store = [this](const std::string& key, const json& end) {
                double id = textNum(key);
                // The character test also turns away forms such as "1e3", whose value could pass
                // as a whole number.
                if (key.empty() || id != std::trunc(id) ||
                    key.find_first_not_of(" +-0123456789") != std::string::npos) {
                    cclog("getGiftActivity3: sale id %s is not a number", engine::loggable(key));
                    return;
                }
                saleInfo[whole(id)] = jnum(end);
            };
            // In an object the key is the sale id; in an array the position is, counted from 1, so
            // [100, 200] gives sale 1 the end 100 and sale 2 the end 200. Any other type leaves
            // the table empty.
            if (sales.is_object())
                for (const auto& [key, end] : sales.items()) store(key, end);
            else if (sales.is_array())
                for (std::size_t i = 1; i <= sales.size(); ++i) store(std::to_string(i), at(sales, i));
        },
        json::array());
}

bool User::onSaleOrNot(long long saleId) const {
    auto it = saleInfo.find(saleId);
    if (it == saleInfo.end()) return false;
    // The end is exclusive: a sale ending at 100 is already over when the server's time is 100.
    return serverNow(client_) < it->second;
}

}  // namespace game
