#include "src/User.h"

namespace game {

User::User(Client& client) : client_(client) { init(); }

void User::init() {
    // Not reset here: uidkey, server, maxulv, pvbbuy, pvp, pvequick, cid,
    // cname, sellstar, selljob, ts, forgepoint, nextstar, partnerid and
    // partnerBuild. The next sign-in rewrites them.
    uid = 0;
    uname.clear();
    ujob = 0;
    usex = 0;
    ulv = 0;
    uexp = 0;
    ulvExpMin = 0;
    ulvExpMax = 0;
    zhanli = 0;
    umid = 0;
    senior = 0;
    seniorexp = 0;
    seniorstar = 0;
    uCheng = 0;

    ucoin = 0;
    ug = 0;
    vip = 0;
    vippay = 0;
    buycoin = 0;
    pvb = 0;
    uluck = 0;
    s1 = 0;
    bag = 0;
    mail = 0;
    partnerskill = 0;
    mooncard = 0;
    paygift = 1;
    hasInfluence = false;

    uptime = 0;
    step = 0;
    gid = 0;

    userItems.clear();
    userTimeItems.clear();
    userEquips.clear();
    userEquip.clear();
    userPartnerEquip.clear();
    userProps.clear();
    userEquipProps.clear();
    userEleProps.clear();
    userSkillProps.clear();
    userSeniorProps.clear();
    userManorProps.clear();
    userSkill.clear();
    userPvpSkill.clear();
    userCvcSkill.clear();
    userBossSkill.clear();
    userSeniorSkill.clear();
    userManorSkill.clear();
    allSkill.clear();
    userCheng = json::array();
    userPvpList = json::array();
    elementLevel.clear();
    guide.clear();
    saleInfo.clear();
    dmgAddTable = {1, 2, 3};
}

}  // namespace game
