// The one list of every screen, dialog and alert of the client. A new view is
// one line here; the test over every view builds each one.

#include "src/UI/Views.h"

#include <string>

#include "src/AutoUpdate.h"
#include "src/ScriptError.h"
#include "src/UI/AbyssUI.h"
#include "src/UI/Alert/Loading.h"
#include "src/UI/Alert/Message.h"
#include "src/UI/Alert/YesNoOK.h"
#include "src/UI/BagUI.h"
#include "src/UI/BattleStatistics.h"
#include "src/UI/BattleUI.h"
#include "src/UI/ChooseJob.h"
#include "src/UI/ClubMember.h"
#include "src/UI/ClubUI.h"
#include "src/UI/CrossBattleUI.h"
#include "src/UI/Dialog/AbyssRank.h"
#include "src/UI/Dialog/BagSelect.h"
#include "src/UI/Dialog/ActivityList.h"
#include "src/UI/Dialog/BattleSet.h"
#include "src/UI/Dialog/BossFall.h"
#include "src/UI/Dialog/Buff.h"
#include "src/UI/Dialog/Charge.h"
#include "src/UI/Dialog/ChoseAccounts.h"
#include "src/UI/Dialog/CustomerQuestion.h"
#include "src/UI/Dialog/CrossBattleAwardRule.h"
#include "src/UI/Dialog/CrossBattleMatch.h"
#include "src/UI/Dialog/CrossBattleRank.h"
#include "src/UI/Dialog/CrossBattleRecord.h"
#include "src/UI/Dialog/Friend.h"
#include "src/UI/Dialog/Gift.h"
#include "src/UI/Dialog/Guide.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/Dialog/HonorShop.h"
#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/Dialog/InfoDialogBattleOffline.h"
#include "src/UI/Dialog/InfoDialogDelay.h"
#include "src/UI/Dialog/LoginAccount.h"
#include "src/UI/Dialog/LoginGift.h"
#include "src/UI/Dialog/Mail.h"
#include "src/UI/Dialog/ManorBuildUp.h"
#include "src/UI/Dialog/ManorMajor.h"
#include "src/UI/Dialog/MoreDetail.h"
#include "src/UI/Dialog/PlayerInfo.h"
#include "src/UI/Dialog/PvfResult.h"
#include "src/UI/Dialog/PvpDetail.h"
#include "src/UI/Dialog/PvpEntry.h"
#include "src/UI/Dialog/PvpRank.h"
#include "src/UI/Dialog/Senior.h"
#include "src/UI/Dialog/SkillSelect.h"
#include "src/UI/Dialog/SkillUpgrade.h"
#include "src/UI/Dialog/SoundInfo.h"
#include "src/UI/Dialog/Vip.h"
#include "src/UI/EquipUI.h"
#include "src/UI/GameLoading.h"
#include "src/UI/GvgDetail.h"
#include "src/UI/GvgUI.h"
#include "src/UI/InfluenceUI.h"
#include "src/UI/LoginUI.h"
#include "src/UI/MainBtn.h"
#include "src/UI/MainHeader.h"
#include "src/UI/MainUI.h"
#include "src/UI/Manor.h"
#include "src/UI/Map.h"
#include "src/UI/PartnerUI.h"
#include "src/UI/PvpUI.h"
#include "src/UI/RankingUI.h"
#include "src/UI/ShopUI.h"
#include "src/UI/SkillUI.h"
#include "src/UI/SkyTower.h"

namespace game {

namespace {

// A start-up screen is a module of the client: the registry names the
// client's own object.
template <class T>
ViewEntry startScreen(T& (Client::*accessor)()) {
    return viewEntry<T>(ViewKind::StartScreen, [accessor](Client& c) -> View& { return (c.*accessor)(); });
}
// One made for each use (the character creation): the registry builds its own.
template <class T>
ViewEntry startScreen() {
    return viewEntry<T>(ViewKind::StartScreen);
}
template <class T>
[[maybe_unused]] ViewEntry mainScreen() {
    return viewEntry<T>(ViewKind::MainScreen);
}
// A main screen that is a module of the client (its model lives for the run).
template <class T>
ViewEntry mainScreen(T& (Client::*accessor)()) {
    return viewEntry<T>(ViewKind::MainScreen, [accessor](Client& c) -> View& { return (c.*accessor)(); });
}
// Placed in `gameRoot` by the main controller.
template <class T>
ViewEntry gameArea() {
    return viewEntry<T>(ViewKind::GameArea);
}
// Built and placed by its screen.
template <class T>
ViewEntry panel() {
    return viewEntry<T>(ViewKind::Panel);
}
template <class T>
ViewEntry dialog() {
    return viewEntry<T>(ViewKind::Dialog);
}
template <class T>
ViewEntry alert() {
    return viewEntry<T>(ViewKind::Alert);
}

const char* kindName(ViewKind kind) {
    switch (kind) {
        case ViewKind::StartScreen:
            return "start-up screen";
        case ViewKind::MainScreen:
            return "screen";
        case ViewKind::GameArea:
            return "game-area view";
        case ViewKind::Panel:
            return "panel";
        case ViewKind::Dialog:
            return "dialog";
        case ViewKind::Alert:
            return "alert";
    }
    return "view";
}

std::string withArticle(ViewKind kind) {
    return (kind == ViewKind::Alert ? "an " : "a ") + std::string(kindName(kind));
}

}  // namespace

const std::vector<ViewEntry>& registeredViews() {
    static const std::vector<ViewEntry> views = {
        // start-up screens
        startScreen(&Client::autoUpdate),
        startScreen(&Client::loginUI),
        startScreen<ChooseJob>(),
        // main screens
        mainScreen<MainUI>(),
        mainScreen<BattleUI>(),
        mainScreen(&Client::bagUI),
        mainScreen(&Client::equipUI),
        mainScreen(&Client::map),
        mainScreen<SkyTower>(),
        mainScreen<PvpUI>(),
        mainScreen<RankingUI>(),
        mainScreen<AbyssUI>(),
        mainScreen<CrossBattleUI>(),
        mainScreen<SkillUI>(),
        mainScreen<PartnerUI>(),
        mainScreen<ClubUI>(),
        mainScreen<ClubMember>(),
        mainScreen<GvgUI>(),
        mainScreen<GvgDetail>(),
        mainScreen<InfluenceUI>(),
        mainScreen<ShopUI>(),
        mainScreen<Manor>(),
        // in the game area
        gameArea<GameLoading>(),
        gameArea<MainBtn>(),
        gameArea<MainHeader>(),
        // parts of a screen
        panel<BattleStatistics>(),
        // dialogs
        dialog<BossFall>(),
        dialog<InfoDialog>(),
        dialog<InfoDialogBattleOffline>(),
        dialog<InfoDialogDelay>(),
        dialog<LoginAccount>(),
        dialog<ChoseAccounts>(),
        dialog<LoginGift>(),
        dialog<ActivityList>(),
        dialog<BattleSet>(),
        dialog<Buff>(),
        dialog<Senior>(),
        dialog<PlayerInfo>(),
        dialog<Charge>(),
        dialog<Gift>(),
        dialog<Guide>(),
        dialog<Vip>(),
        dialog<HonorShop>(),
        dialog<PvpDetail>(),
        dialog<PvpEntry>(),
        dialog<PvpRank>(),
        dialog<PvfResult>(),
        dialog<CrossBattleAwardRule>(),
        dialog<CrossBattleMatch>(),
        dialog<CrossBattleRank>(),
        dialog<CrossBattleRecord>(),
        dialog<Friend>(),
        dialog<Mail>(),
        dialog<ManorBuildUp>(),
        dialog<ManorMajor>(),
        dialog<MoreDetail>(),
        dialog<SoundInfo>(),
        dialog<CustomerQuestion>(),
        dialog<AbyssRank>(),
        dialog<HelpDialog>(),
        dialog<BagSelect>(),
        dialog<SkillSelect>(),
        dialog<SkillUpgrade>(),
        // alerts
        alert<YesNoOK>(),
        alert<Loading>(),
        alert<Message>(),
    };
    return views;
}

View& viewOf(const ViewEntry& entry, Client& client, std::unique_ptr<View>& holder) {
    if (entry.member) return entry.member(client);
    holder = entry.make(client);
    return *holder;
}

const ViewEntry* findView(std::string_view name) {
    for (const auto& e : registeredViews())
        if (e.name == name) return &e;
    return nullptr;
}

const ViewEntry& requireView(std::string_view name, ViewKind kind) {
    const ViewEntry* e = findView(name);
    if (!e) throw ScriptError(std::string("unknown ") + kindName(kind) + " " + std::string(name));
    if (e->kind != kind)
        throw ScriptError(std::string(name) + " is " + withArticle(e->kind) + ", not " + withArticle(kind));
    return *e;
}

}  // namespace game
