#pragma once
// The player record: the one record of the signed-in player. Plain data; each
// field holds what its last writer stored. `init` clears the player's state
// when the record is loaded, when the player leaves the game and when the
// character creation is left; the fields marked "kept" survive it and are
// rewritten by the next sign-in.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "src/Model/Account.h"
#include "src/Model/Club.h"
#include "src/Model/Gear.h"
#include "src/Model/Props.h"
#include "src/Model/Server.h"

namespace game {

class Client;
struct BuffRow;
struct ChenghaoRow;

class User {
public:
    using json = nlohmann::json;

    explicit User(Client& client);

    // --- identity, session and progress
    long long uid = 0;
    // kept: the session key of the signed-in account, or the characters to choose from
    UidKey uidkey;
    ServerRecord server;  // kept
    std::string uname;
    long long ujob = 0;
    long long usex = 0;
    long long ulv = 0;
    double uexp = 0;
    double ulvExpMin = 0;
    double ulvExpMax = 0;
    long long maxulv = 120;  // kept
    double zhanli = 0;
    long long umid = 0;
    long long senior = 0;
    double seniorexp = 0;
    long long seniorstar = 0;
    long long uCheng = 0;

    // --- currencies, counters and flags
    double ucoin = 0;
    double ug = 0;
    long long vip = 0;
    double vippay = 0;
    long long buycoin = 0;
    long long pvb = 0;
    long long pvbbuy = 0;    // kept
    long long pvp = 0;       // kept
    long long pvequick = 0;  // kept
    double uluck = 0;
    double s1 = 0;
    long long bag = 0;
    long long mail = 0;
    long long partnerskill = 0;
    long long mooncard = 0;
    long long paygift = 1;
    long long cid = 0;       // kept
    std::string cname;       // kept
    long long sellstar = 0;  // kept
    long long selljob = 0;   // kept
    bool hasInfluence = false;

    // uinfo values no operation reads
    json uptime = 0;
    json step = 0;
    json ts;          // kept
    json forgepoint;  // kept
    json nextstar;    // kept
    json gid = 0;

    // --- collections
    std::map<long long, double> userItems;  // item id -> count
    std::vector<TimedItemRecord> userTimeItems;
    std::map<long long, GearRecord> userEquips;                            // gear id -> gear record
    std::map<long long, long long> userEquip;                              // slot id -> gear id
    std::map<long long, std::map<long long, long long>> userPartnerEquip;  // hero -> slot -> gear id
    PropsTable userProps;
    PropsTable userEquipProps;
    PropsTable userEleProps;
    PropsTable userSkillProps;
    PropsTable userSeniorProps;
    PropsTable userManorProps;
    std::vector<long long> userSkill;
    std::vector<long long> userPvpSkill;
    std::vector<long long> userCvcSkill;
    std::vector<long long> userBossSkill;
    std::vector<long long> userSeniorSkill;
    std::map<long long, long long> userManorSkill;  // research id -> level
    json allSkill = json::array();
    json userCheng = json::array();
    json userPvpList = json::array();
    std::map<long long, long long> elementLevel;  // element 1..4 -> level
    std::map<std::string, long long> guide;       // guide id -> progress
    std::map<long long, double> saleInfo;         // sale id -> end time (server seconds)
    std::vector<int> dmgAddTable{1, 2, 3};        // main attribute of each job

    // Set by the gear load; kept by init.
    long long partnerid = 0;
    long long partnerBuild = 0;

    // Clears the player's state; the kept fields keep their values.
    void init();
    long long getMaxUlv() const { return maxulv; }

    // --- stat and gear formulas (shown values only; the server decides)
    // Attributes 1..4 of a job at a level, and the base damage 10 = 5, 11 = 10.
    static PropsTable getBaseProps(long long job, long long level);
    // Adds the derived props to P, from its final attributes 1..4; j names the
    // main attribute through dmgAddTable.
    void updateSecondProps(PropsTable& P, long long j, long long level) const;
    // Adds each "id|value" pair of a comma-separated text into the table.
    static void equipPropsToTable(PropsTable& table, const std::string& pairs);
    void onEquipProps(const std::string& pairs);
    void onEleProps(const std::map<long long, long long>& levels);
    double getSvalue(long long key, int prop) const;
    void onSkillProps(const std::vector<long long>& skills);
    static long long getBuffValueBySid(long long sid, const BuffRow& buff, std::size_t position);
    void onSeniorProps(const std::vector<long long>& skills);
    void onManorProps(const std::map<long long, long long>& research);
    // The bonus of guild skill n in ten-thousandths, from the player's guild
    // record (none while there is no guild).
    double offsetByClubSkill(int n, const std::optional<ClubRecord>& myclub) const;
    static double getRealPvalue(double base, long long star, long long uplv, double m1 = 1, double m2 = 1);
    // Writes ptable, score, old_ptable and oldscore.
    void updateEquipInfo(GearRecord& gear) const;
    struct UpInfo {
        long long cost = 0;
        long long bonus = 0;
    };
    static UpInfo getEquipUpInfo(long long star, long long uplv, long long lv, long long slot);
    static long long getRonglianValue(long long star);
    long long getEquipMinUpLv() const;
    long long getEquipMinUpLvPvp(const std::map<long long, GearRecord>& bySlot) const;
    static double starFactor(long long star);
    static double slotFactor(long long slot);

    // --- gear predicates (absent fields read 0)
    static bool isEquiped(const GearRecord& g) { return g.euser != 0; }
    static bool isEquipedByPartner(const GearRecord& g) { return g.euser != 0 && g.euser != 1; }
    static bool isLocked(const GearRecord& g) { return g.lock != 0; }
    static bool isEnchanted(const GearRecord& g) { return g.enclv != 0; }
    static bool isUpLv(const GearRecord& g) { return g.uplv != 0; }
    static bool isAdvEquip(const GearRecord& g) { return g.advp != 0; }
    static bool isAdv2Equip(const GearRecord& g) { return g.advp >= 1000; }
    static bool isSuitEquip(const GearRecord& g) { return g.issuit != 0; }
    static bool isGemEquip(const GearRecord& g) { return !g.gemstr.empty(); }
    static bool isJobFit(const GearRecord& g, long long job) { return g.ejob == 0 || g.ejob == job; }

    // --- gear and display helpers (src/UserDisplay.cpp)
    // Whether a goes before b in gear lists: higher score, then artifact, then higher template level.
    bool equipCompare(const GearRecord& a, const GearRecord& b) const;
    // The eids joined by ",", as gear lists are sent to the server.
    static std::string equipToString(const std::vector<GearRecord>& list);

    // Star grade 0..4 (white .. orange); anything else is "Unknown Color<n>" in red.
    static std::string starToText(long long star);
    // The grade's colour; red when `red` is 1 (suit pieces).
    static engine::Color3B starToColor(long long star, long long red = 0);

    struct ChengHao {
        const ChenghaoRow* row = nullptr;  // null for an unknown title
        engine::Color3B color;
        std::string badge;  // "" when the grade has none
    };
    ChengHao getChengHao(long long chid) const;
    engine::Color3B getChengHaoTipsColor(long long chid) const;
    // mode 0: the player's class name when the record has one, else the job's
    // name; mode 2: the job's name; mode 3: the class's name, or the job's
    // when cls is 0.
    std::string getJobName(long long job, long long mode = 0, long long cls = 0) const;
    // The level a gear shows: its template's level rounded down to fives, at
    // least 1; 0 when the template is unknown.
    long long equipLevel(long long ceid) const;
    // "Lv55 Blade+3"; `name` replaces the template's; "Wrong gear" without a template.
    std::string getEquipName(const GearRecord& g, const std::string& name = "") const;

    // The factor of the first "prop|factor" pair of the list naming the prop, or 1.
    static double propFactor(const std::string& factors, long long prop);
    // A prop as text: "STR +12", "DMG Bonus +1.5%". `factors` is "prop|factor,..."
    // (the first pair naming the prop counts). An unknown prop gives "".
    std::string getPropStr(long long prop, double value, const std::string& factors = "", double multiplier = 1) const;
    // The signed value alone: "+12", "+1.5%".
    std::string getPropStr2(long long prop, double value) const;
    // The value without a sign: "12", "1.5%".
    std::string getPropStr3(long long prop, double value) const;
    // One getPropStr line per prop, in ascending prop id, each ending in "\n".
    std::string itemPropTableToText2(const PropsTable& props, const std::string& factors = "",
                                     double multiplier = 1) const;

    // Images of the player's (or another player's) character; "" for a job
    // other than 1..3. The class changes neither.
    static std::string getUserImg(long long job, long long sex, long long cls = 0);
    static std::string getUserHeadImg(long long job, long long sex, long long cls = 0);
    // The job's icon, or the advanced class's (4..9) when there is one.
    static std::string getUserJobIcon(long long job, long long cls = 0);
    // The head of a hero record, by its whole-number `picindex`.
    static std::string getPartnerHead(const json& hero);

    // --- the tutorial guide state (src/UserGuide.cpp)
    // Asks for the guide state (`getGuideInfo`); its reply fills `guide` and
    // places the markers of unseen topics.
    void loadGuide();
    // Places the topic's markers when its level and state allow; for `boss`,
    // also opens the next boss tip. An unknown topic does nothing.
    void setGuide(const std::string& id);
    // Tells the server the topic was seen (`viewGuide`) and opens its tip at
    // once (not for `grow`); nothing for an unknown or seen topic.
    void showGuide(const std::string& id);
    // Hands a marker to the screen that draws it.
    void setGuideIcon(const std::string& marker);

    // Asks the server which sales run now; the reply replaces saleInfo.
    void refreshSaleInfo();
    // Whether the sale runs at the server's now; false for an unknown sale.
    bool onSaleOrNot(long long saleId) const;

private:
    Client& client_;
};

}  // namespace game
