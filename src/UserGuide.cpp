// The tutorial guide state of the player record: which topics the player has
// seen, the markers that lead to unseen ones and the opening of their tips.

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/Log.h"
#include "src/Client.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Model/Guide.h"
#include "src/UI/BagUI.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Dialog/Guide.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MainBtn.h"
#include "src/UI/MainUI.h"
#include "src/UI/PartnerUI.h"
#include "src/User.h"

namespace game {

namespace {

constexpr long long kBossDone = 9;

// The topics whose markers the loaded state places when they are unseen.
constexpr std::array<std::string_view, 17> kLoadedTopics = {
    "skill",       "map",  "battle", "partner", "skillupgrade", "skillupgradeBag", "powerEle", "enchant", "senior",
    "crossBattle", "grow", "abyss",  "melt",    "suit",         "build3",          "build1",   "build2"};

struct Topic {
    std::string_view id;
    long long level;  // the level its marker needs
    std::array<std::string_view, 2> markers;
};

constexpr Topic kTopics[] = {
    {"battle", 0, {"battle"}},
    {"map", 0, {"map"}},
    {"skill", 5, {"skill"}},
    {"partner", 15, {"partner"}},
    {"delequipnew", 0, {"delequipnew"}},
    {"powerEle", 20, {"powerEle"}},
    {"enchant", 30, {"enchant"}},
    {"skillupgrade", 50, {"skillupgrade"}},
    {"skillupgradeBag", 50, {"skillupgradeBag", "item"}},
    {"abyss", 50, {"abyss"}},
    {"senior", 80, {"senior"}},
    {"crossBattle", 90, {"crossBattle"}},
    {"suit", 120, {"suit"}},
    {"grow", 0, {"grow"}},
    {"melt", 0, {"melt"}},
};

// One step of the boss tutorial: the level it waits for and the markers that
// come with its tip.
struct BossStep {
    long long level;
    std::array<std::string_view, 2> markers;
};

constexpr BossStep kBossSteps[kBossDone] = {
    {0, {"quickbattle"}},
    {0, {"main", "shop"}},
    {5, {}},
    {10, {}},
    {15, {"partner", "uppartner"}},
    {15, {}},
    {20, {}},
    {20, {}},
    {20, {"item"}},
};

const Topic* findTopic(std::string_view id) {
    for (const auto& t : kTopics)
        if (t.id == id) return &t;
    return nullptr;
}

bool isBuild(std::string_view id) { return id == "build1" || id == "build2" || id == "build3"; }

// Where each marker is drawn.
enum class MarkerScreen { None, BottomBar, MainPage, Battle, Heroes, Bag };

MarkerScreen markerScreen(std::string_view m) {
    for (std::string_view b : {"skill", "battle", "enchant", "partner", "main", "skillupgradeBag", "skillupgrade",
                               "powerEle", "senior", "melt"})
        if (m == b) return MarkerScreen::BottomBar;
    for (std::string_view p :
         {"shop", "delequipnew", "crossBattle", "grow", "abyss", "suit", "build1", "build2", "build3"})
        if (m == p) return MarkerScreen::MainPage;
    if (m == "map" || m == "quickbattle") return MarkerScreen::Battle;
    if (m == "uppartner") return MarkerScreen::Heroes;
    if (m == "item") return MarkerScreen::Bag;
    return MarkerScreen::None;
}

}  // namespace

void User::loadGuide() {
    client_.sendCommand("getGuideInfo", [this](const json& payload) {
        if (jint(at(payload, 1)) != 1) return;
        for (const auto& [id, value] : GuideInfoRecord::from(at(payload, 2)).topics) {
            guide[id] = value;
            if (std::find(kLoadedTopics.begin(), kLoadedTopics.end(), id) == kLoadedTopics.end()) continue;
            // Nothing while `melt` is unknown or seen.
            if (client_.bagUI().meltEquip == 1) setGuide("melt");
            if (value == 0) setGuide(id);
        }
    });
}

void User::setGuide(const std::string& id) {
    auto it = guide.find(id);
    if (it == guide.end()) return;
    const long long value = it->second;
    auto place = [this](const std::array<std::string_view, 2>& markers) {
        for (std::string_view m : markers)
            if (!m.empty()) setGuideIcon(std::string(m));
    };
    if (id == "boss") {
        if (value >= kBossDone || value < 0) return;
        const BossStep& step = kBossSteps[value];
        if (ulv < step.level) return;
        place(step.markers);
        showGuide("boss");
        return;
    }
    if (isBuild(id)) {
        // The manor's tips stay reachable from its button after they were read.
        if (ulv >= 40) setGuideIcon(id);
        return;
    }
    const Topic* topic = findTopic(id);
    if (topic && ulv >= topic->level && value < 1) place(topic->markers);
}

void User::showGuide(const std::string& id) {
    auto it = guide.find(id);
    if (it == guide.end()) return;
    if (it->second >= (id == "boss" ? kBossDone : 1)) return;
    if ((id == "skill" && ulv < 5) || (id == "partner" && ulv < 15)) return;
    client_.sendCommand(
        "viewGuide",
        [this, id](const json& payload) {
            if (jint(at(payload, 1)) != 1) return;
            long long& seen = guide[id];
            seen = id == "boss" ? std::min(seen + 1, kBossDone) : 1;
            // A reply without the gift state leaves the one the player has.
            const json& grow = at(payload, 2);
            if (grow.is_null()) return;
            guide["grow"] = jint(grow);
            if (guide["grow"] == 0) setGuide("grow");
        },
        json::array({id}));
    // The tip reads the step reached so far: the reply advances it later.
    if (id != "grow") client_.dialogManager().showDialog<Guide>(id);
}

void User::setGuideIcon(const std::string& marker) {
    GameUI& game = client_.gameUI();
    switch (markerScreen(marker)) {
        case MarkerScreen::BottomBar:
            if (MainBtn* bar = game.mainBtn()) bar->setGuideIcon(marker);
            return;
        case MarkerScreen::MainPage:
            if (auto* page = game.findScreen<MainUI>()) page->setGuideIcon(marker);
            return;
        case MarkerScreen::Battle:
            if (auto* battle = game.findScreen<BattleUI>()) battle->setGuideIcon(marker);
            return;
        case MarkerScreen::Heroes:
            if (auto* heroes = game.findScreen<PartnerUI>()) heroes->setGuideIcon(marker);
            return;
        case MarkerScreen::Bag:
            client_.bagUI().setGuideIcon(marker);
            return;
        case MarkerScreen::None:
            cclog("guide: no screen draws the marker %s", engine::loggable(marker));
            return;
    }
}

}  // namespace game
