// The map of the client: every screen, dialog and alert, listed once and
// grouped by subsystem. Each block names its screens and dialogs, the records
// they read (src/Model/) and where their tests live; a new view is one line in
// its block, and the test over every view builds each one.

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
#include "src/UI/Dialog/ActivityList.h"
#include "src/UI/Dialog/BagFilter.h"
#include "src/UI/Dialog/BagSelect.h"
#include "src/UI/Dialog/BagSellMul.h"
#include "src/UI/Dialog/BattleSet.h"
#include "src/UI/Dialog/BossFall.h"
#include "src/UI/Dialog/Buff.h"
#include "src/UI/Dialog/ChangeName.h"
#include "src/UI/Dialog/Charge.h"
#include "src/UI/Dialog/ChatRecent.h"
#include "src/UI/Dialog/ChengHaoManage.h"
#include "src/UI/Dialog/ChoseAccounts.h"
#include "src/UI/Dialog/ClubBoss.h"
#include "src/UI/Dialog/ClubBuild.h"
#include "src/UI/Dialog/ClubDelete.h"
#include "src/UI/Dialog/ClubDonate.h"
#include "src/UI/Dialog/ClubDonateRank.h"
#include "src/UI/Dialog/ClubFound.h"
#include "src/UI/Dialog/ClubManage.h"
#include "src/UI/Dialog/ClubMemberView.h"
#include "src/UI/Dialog/ClubMemberViewDetail.h"
#include "src/UI/Dialog/ClubRank.h"
#include "src/UI/Dialog/ClubSet.h"
#include "src/UI/Dialog/ClubSetGongGao.h"
#include "src/UI/Dialog/ClubShop.h"
#include "src/UI/Dialog/ClubSkill.h"
#include "src/UI/Dialog/ClubSkillYesNo.h"
#include "src/UI/Dialog/ClubView.h"
#include "src/UI/Dialog/CustomerQuestion.h"
#include "src/UI/Dialog/CrossBattleAwardRule.h"
#include "src/UI/Dialog/CrossBattleMatch.h"
#include "src/UI/Dialog/CrossBattleRank.h"
#include "src/UI/Dialog/CrossBattleRecord.h"
#include "src/UI/Dialog/EquipChuancheng.h"
#include "src/UI/Dialog/EquipDetail.h"
#include "src/UI/Dialog/EquipEnchant.h"
#include "src/UI/Dialog/EquipMelt.h"
#include "src/UI/Dialog/EquipQianghua.h"
#include "src/UI/Dialog/EquipRonglian.h"
#include "src/UI/Dialog/EquipRonglianDazao.h"
#include "src/UI/Dialog/EquipShopDetail.h"
#include "src/UI/Dialog/EquipSuit.h"
#include "src/UI/Dialog/EquipTeshuDazao.h"
#include "src/UI/Dialog/EquipTunshi.h"
#include "src/UI/Dialog/EquipXilian.h"
#include "src/UI/Dialog/EventDialogs.h"
#include "src/UI/Dialog/Friend.h"
#include "src/UI/Dialog/GemEmbed.h"
#include "src/UI/Dialog/GemSelect.h"
#include "src/UI/Dialog/GemUp.h"
#include "src/UI/Dialog/Gift.h"
#include "src/UI/Dialog/Guide.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/Dialog/HintChangeName.h"
#include "src/UI/Dialog/HintPartnerChangeName.h"
#include "src/UI/Dialog/HonorShop.h"
#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/Dialog/InfoDialogBattleOffline.h"
#include "src/UI/Dialog/InfoDialogDelay.h"
#include "src/UI/Dialog/ItemDetail.h"
#include "src/UI/Dialog/LoginAccount.h"
#include "src/UI/Dialog/LoginGift.h"
#include "src/UI/Dialog/Mail.h"
#include "src/UI/Dialog/ManorBuildUp.h"
#include "src/UI/Dialog/ManorBuildings.h"
#include "src/UI/Dialog/ManorMajor.h"
#include "src/UI/Dialog/MoreDetail.h"
#include "src/UI/Dialog/PartnerChangeName.h"
#include "src/UI/Dialog/PartnerDetail.h"
#include "src/UI/Dialog/PartnerEnforce.h"
#include "src/UI/Dialog/PartnerEnforceBatch.h"
#include "src/UI/Dialog/PartnerEntryEnforce.h"
#include "src/UI/Dialog/PartnerSelectTrain.h"
#include "src/UI/Dialog/PartnerSkill.h"
#include "src/UI/Dialog/PlayerDetail.h"
#include "src/UI/Dialog/PlayerInfo.h"
#include "src/UI/Dialog/PowerEle.h"
#include "src/UI/Dialog/PvfResult.h"
#include "src/UI/Dialog/PvpDetail.h"
#include "src/UI/Dialog/PvpEntry.h"
#include "src/UI/Dialog/PvpRank.h"
#include "src/UI/Dialog/Senior.h"
#include "src/UI/Dialog/SeniorChange.h"
#include "src/UI/Dialog/SeniorMission.h"
#include "src/UI/Dialog/SeniorSkillSelect.h"
#include "src/UI/Dialog/SeniorSkillUpgrade.h"
#include "src/UI/Dialog/ShopBuyCoin.h"
#include "src/UI/Dialog/SkillPvp.h"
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
        // --- Foundation: start-up and the updater, login and the server list,
        // character creation, the account dialogs.
        // Records: Server, Account, LoginGift, Guide (tutorial state), RunNotation (news).
        // Tests: tests/game/foundation, tests/game/logic, tests/game/ui/foundation.
        startScreen(&Client::autoUpdate),
        startScreen(&Client::loginUI),
        startScreen<ChooseJob>(),
        dialog<LoginAccount>(),
        dialog<ChoseAccounts>(),
        dialog<LoginGift>(),

        // --- Shell: alerts, the main page with its bar and header, the loading
        // view, active buffs, the More menu and settings, customer service,
        // the tutorial dialog, help pages and info dialogs.
        // Records: Buff.
        // Tests: tests/game/ui/shell.
        mainScreen<MainUI>(),
        gameArea<GameLoading>(),
        gameArea<MainBtn>(),
        gameArea<MainHeader>(),
        dialog<Buff>(),
        dialog<MoreDetail>(),
        dialog<SoundInfo>(),
        dialog<CustomerQuestion>(),
        dialog<Guide>(),
        dialog<HelpDialog>(),
        dialog<InfoDialog>(),
        dialog<InfoDialogDelay>(),
        alert<YesNoOK>(),
        alert<Loading>(),
        alert<Message>(),

        // --- Combat and challenges: the battle screen and its statistics, the
        // world map and its bosses, offline reports, Sky Tower, Zuduvoz Aroza,
        // the arena, fight records, the cross-server battlefield, leaderboards.
        // Records: BattleLog, BattleStat, OfflineReport, Tower, Abyss, ArenaEntry,
        // CrossBattle, RankRow.
        // Tests: tests/game/battle, tests/game/challenge, tests/game/ui/combat.
        mainScreen<BattleUI>(),
        panel<BattleStatistics>(),
        dialog<BattleSet>(),
        mainScreen(&Client::map),
        dialog<BossFall>(),
        dialog<InfoDialogBattleOffline>(),
        mainScreen<SkyTower>(),
        mainScreen<AbyssUI>(),
        dialog<AbyssRank>(),
        dialog<PvpEntry>(),
        mainScreen<PvpUI>(),
        dialog<PvfResult>(),
        mainScreen<CrossBattleUI>(),
        dialog<CrossBattleAwardRule>(),
        dialog<CrossBattleMatch>(),
        dialog<CrossBattleRank>(),
        dialog<CrossBattleRecord>(),
        mainScreen<RankingUI>(),
        dialog<PvpRank>(),

        // --- Inventory and equipment: the bag and its screen, the equipment
        // screen, item details and pickers, every gear operation.
        // Records: Gear (with Props), ItemUse, SecretShopRecord, ForgeInfo.
        // Tests: tests/game/logic (the bag model), tests/game/ui/inventory.
        mainScreen(&Client::bagUI),
        mainScreen(&Client::equipUI),
        dialog<EquipDetail>(),
        dialog<EquipQianghua>(),
        dialog<GemEmbed>(),
        dialog<GemSelect>(),
        dialog<GemUp>(),
        dialog<EquipXilian>(),
        dialog<EquipEnchant>(),
        dialog<EquipMelt>(),
        dialog<EquipTunshi>(),
        dialog<EquipChuancheng>(),
        dialog<PowerEle>(),
        dialog<BagSelect>(),
        dialog<BagFilter>(),
        dialog<BagSellMul>(),
        dialog<ItemSelect>(),
        dialog<ItemDetail>(),
        dialog<EquipRonglian>(),
        dialog<EquipRonglianDazao>(),
        dialog<EquipTeshuDazao>(),
        dialog<EquipSuit>(),

        // --- Heroes, skills and profiles: heroes, skills and runes, advanced
        // classes, titles, player cards and other players' profiles.
        // Tests: tests/game/ui/heroes.
        mainScreen<PartnerUI>(),
        dialog<PartnerChangeName>(),
        dialog<HintPartnerChangeName>(),
        dialog<ChangeName>(),
        dialog<HintChangeName>(),
        dialog<PartnerEntryEnforce>(),
        dialog<PartnerEnforce>(),
        dialog<PartnerEnforceBatch>(),
        dialog<PartnerSelectTrain>(),
        dialog<PartnerSkill>(),
        dialog<PartnerDetail>(),
        mainScreen<SkillUI>(),
        dialog<SkillSelect>(),
        dialog<SkillPvp>(),
        dialog<SkillUpgrade>(),
        dialog<Senior>(),
        dialog<SeniorMission>(),
        dialog<SeniorSkillSelect>(),
        dialog<SeniorSkillUpgrade>(),
        dialog<SeniorChangeSkillSelect>(),
        dialog<SeniorChange>(),
        dialog<SeniorChangeResult>(),
        dialog<PlayerDetail>(),
        dialog<PlayerInfo>(),
        dialog<PlayerInfoChangeSig>(),
        dialog<ChengHaoManage>(),
        dialog<PvpDetail>(),

        // --- Community: chat, friends, mail, guilds, guild wars, team battles
        // and leagues. The chat panel is the battle screen's (src/UI/Chat.h).
        // Records: ChatPacket (the chat's packets), RunNotation (broadcasts),
        // PlayerCard (recent senders, other players' profiles), Club (the
        // guild records and the guild list and ranking rows).
        // Tests: tests/game/chat (the connection and its bytes), tests/game/ui/community.
        dialog<ChatRecent>(),
        dialog<Friend>(),
        dialog<Mail>(),
        mainScreen<ClubUI>(),
        mainScreen<ClubMember>(),
        dialog<ClubFound>(),
        dialog<ClubSet>(),
        dialog<ClubRank>(),
        dialog<ClubView>(),
        dialog<ClubBoss>(),
        dialog<ClubMemberView>(),
        dialog<ClubMemberViewDetail>(),
        dialog<ClubManage>(),
        dialog<ClubSetGongGao>(),
        dialog<ClubDelete>(),
        dialog<ClubBuild>(),
        dialog<ClubDonate>(),
        dialog<ClubDonateRank>(),
        dialog<ClubShop>(),
        dialog<ClubSkill>(),
        dialog<ClubSkillYesNo>(),
        mainScreen<GvgUI>(),
        mainScreen<GvgDetail>(),
        mainScreen<InfluenceUI>(),

        // --- Events, rewards and store: the events board and its activities,
        // gifts and tasks, VIP, the shops, gem purchases.
        // Records: ShopGoods (the daily shop's goods ids and prices), SecretShopRecord.
        // Tests: tests/game/logic (purchases), tests/game/ui/events.
        dialog<ActivityList>(),
        // Event dialogs (src/UI/Dialog/EventDialogs.h), by event id.
        dialog<ActLevel_1>(),
        dialog<ActLevel_2>(),
        dialog<ActLevel_3>(),
        dialog<ActLevel_4>(),
        dialog<Activity32>(),
        dialog<Activity1>(),
        dialog<Activity2>(),
        dialog<Activity3>(),
        dialog<Activity5>(),
        dialog<Activity9>(),
        dialog<Activity4>(),
        dialog<Activity47>(),
        dialog<Activity6>(),
        dialog<Activity8>(),
        dialog<Activity7>(),
        dialog<Activity12>(),
        dialog<Activity20>(),
        dialog<Activity28>(),
        dialog<Activity10>(),
        dialog<Activity27>(),
        dialog<Activity11>(),
        dialog<Activity13>(),
        dialog<Activity14>(),
        dialog<Activity21>(),
        dialog<Activity30>(),
        dialog<Activity2002>(),
        dialog<Activity15>(),
        dialog<Activity16>(),
        dialog<Activity17>(),
        dialog<Activity19>(),
        dialog<Activity23>(),
        dialog<Activity24>(),
        dialog<Activity29>(),
        dialog<Activity34>(),
        dialog<Activity31>(),
        dialog<Activity33>(),
        dialog<Activity35>(),
        dialog<Activity51>(),
        dialog<Gift>(),
        dialog<Vip>(),
        dialog<Charge>(),
        mainScreen<ShopUI>(),
        dialog<EquipShopDetail>(),
        dialog<ShopBuyCoin>(),
        dialog<HonorShop>(),

        // --- Manor estate: the manor screen and its buildings.
        // Tests: tests/game/ui/manor.
        mainScreen<Manor>(),
        dialog<ManorMajor>(),
        dialog<ManorBuildUp>(),
        dialog<ManorSmithy>(),
        dialog<ManorMarket>(),
        dialog<ManorTrain>(),
        dialog<ManorMine>(),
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
