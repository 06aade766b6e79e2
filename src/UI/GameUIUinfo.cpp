// The user-info refresh and the local currency adders of the main controller.

#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Platform.h"
#include "src/TalkingData.h"
#include "src/UI/BagUI.h"
#include "src/UI/BattleUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/MainBtn.h"
#include "src/UI/MainHeader.h"
#include "src/UI/MainUI.h"
#include "src/User.h"

namespace game {

void GameUI::loadUinfo() {
    client_.sendCommand("getUinfo", [this](const json& payload) {
        if (jint(at(payload, 1)) == 1) onLoadUinfo(at(payload, 3));
    });
}

std::vector<std::string> GameUI::levelGuides(long long before, long long after) {
    std::vector<std::string> ids;
    if (before < 5 && after >= 5) ids.emplace_back("skill");
    if (before < 15 && after >= 15) ids.emplace_back("partner");
    if (after >= 20) ids.emplace_back("powerEle");
    if (after >= 30) ids.emplace_back("enchant");
    if (after >= 80) ids.emplace_back("senior");
    if (after >= 50) ids.emplace_back("abyss");
    if (before < 90 && after >= 90) ids.emplace_back("crossBattle");
    return ids;
}

void GameUI::onLoadUinfo(const json& r) {
    // A reply that lacks its record (or sends something else in its place)
    // must not zero the player: later commands would go out with uid 0.
    if (!r.is_object()) {
        cclog("uinfo record missing (a %s): the player record is kept", r.type_name());
        return;
    }
    auto& u = client_.user();
    const long long before = u.ulv;
    auto num = [&r](const char* key) { return jnum(field(r, key)); };
    auto whole = [&r](const char* key) { return jint(field(r, key)); };

    u.uid = whole("uid");
    u.ucoin = num("ucoin");
    u.uname = jstr(field(r, "uname"));
    u.usex = whole("sex");
    u.bag = whole("bag");
    u.uexp = num("uexp");
    u.uptime = whole("uptime");
    u.umid = whole("umid");
    u.ug = num("ug");
    u.ujob = whole("ujob");
    u.step = whole("step");
    u.ts = num("ts");
    u.zhanli = num("zhanli");
    u.pvb = whole("pvb");
    u.pvbbuy = whole("pvbbuy");
    u.pvp = whole("pvp");
    u.pvequick = whole("pvequick");
    u.vip = whole("vip");
    u.vippay = num("vippay");
    u.buycoin = whole("buycoin");
    u.mail = whole("mail");
    u.uluck = num("uluck");
    u.s1 = num("s1");
    u.gid = 0;
    u.cid = whole("cid");
    u.cname = jstr(field(r, "cname"));
    u.forgepoint = num("forgepoint");
    u.nextstar = num("forgestar");
    u.uCheng = whole("nowchid");
    u.sellstar = whole("sellstar");
    u.selljob = whole("selljob");
    u.senior = whole("senior");
    u.seniorexp = num("seniorexp");
    u.seniorstar = whole("seniorstar");
    u.partnerskill = whole("partnerskill");

    const long long after = whole("ulv");
    if (after != before) {
        u.ulv = after;
        client_.uMeng().setPlayerLevel(after);
        const UserLvRow* row = findRow(client_.configData().cfg_userlv, after);
        u.ulvExpMin = row ? row->allexp : 0;
        u.ulvExpMax = row ? row->maxexp : 0;
        client_.platform().doSubmitGameInfo();
    }
    for (const auto& id : levelGuides(before, u.ulv)) u.setGuide(id);

    if (mainHeader_) mainHeader_->refreshUinfoDisplay();
    if (mainBtn_) mainBtn_->checkMaxBag();
    if (mainUI_) mainUI_->refreshUinfoDisplay();

    // The titles read as the tables file has them for this player: a female
    // player's say "Queen" for "King". Rebuilt from the file's names at each
    // copy, since the tables are loaded once per run and the next player of
    // the run may be male.
    for (auto& [chid, title] : client_.configData().cfg_chenghao) {
        std::string& name = title.name;
        name = title.tableName;
        if (u.usex != 2) continue;
        for (std::size_t at = name.find("King"); at != std::string::npos; at = name.find("King", at + 5))
            name.replace(at, 4, "Queen");
    }
}

void GameUI::addUserCoin(const json& amount) {
    client_.user().ucoin += jnum(amount);
    if (mainUI_) mainUI_->refreshUinfoDisplay();
}

void GameUI::addUserUg(const json& amount) {
    client_.user().ug += jnum(amount);
    if (mainUI_) mainUI_->refreshUinfoDisplay();
}

void GameUI::addUserExp(const json& amount) {
    auto& u = client_.user();
    u.uexp += jnum(amount);
    // The server decides the new level; sales may depend on it.
    if (u.uexp >= u.ulvExpMax) {
        loadUinfo();
        u.refreshSaleInfo();
        if (u.ulv < u.getMaxUlv())
            if (auto* battle = findScreen<BattleUI>())
                battle->appendText({RTE("You've reached Lv." + std::to_string(u.ulv + 1))});
    }
}

void GameUI::addUserSeniorExp(const json& amount) { client_.user().seniorexp += jnum(amount); }

void GameUI::addUserJinghua(const json& amount) { client_.bagUI().addItem(3, jnum(amount)); }

}  // namespace game
