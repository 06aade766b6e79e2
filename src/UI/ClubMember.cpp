/*
 * Decides which guild screen a player gets and keeps the player's own guild records up to date.
 * The getMyClub requests here differ in what they do with the answer: open and reloadInfo handle
 * both the member and the no-guild case, while getClubInfo only stores. In an answer, position 1
 * is the status; a member's answer has the membership at 2 and the guild at 3, but a player
 * without a guild gets the guild list at 2.
 */
#include "src/UI/ClubMember.h"

#include "src/Json.h"
#include "src/UI/BattleUI.h"
#include "src/UI/ClubUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/Refusal.h"
#include "src/User.h"

namespace game {

namespace {
constexpr long long kOpenLevel = 12;
constexpr long long kInGuild = 1;
constexpr long long kNoGuild = 2;
}  // namespace

void ClubMember::onCreate() { ui.label("lbl_title"); }

void ClubMember::refreshUI() {}

json ClubMember::myClubParams(Client& client) { return json::array({numberParam(client.user().zhanli)}); }

void ClubMember::open(Client& client, std::function<void()> inGuild) {
    if (!levelGate(client, kOpenLevel, "Unlocks at Lv.12")) return;
    GameUI& screens = client.gameUI();
    screens.initUI<ClubUI>();
    screens.initUI<ClubMember>();
    client.sendCommand(
        "getMyClub",
        [&client, inGuild = std::move(inGuild)](const json& reply) {
            // Codes other than 1 and 2 end here, before the stored records or the visible screen
            // are touched.
            if (game::refused(client, reply, {kInGuild, kNoGuild})) return;
            GameUI& screens = client.gameUI();
            auto& member = screens.initUI<ClubMember>();
            if (jint(at(reply, 1)) == kInGuild) {
                // The records are in place before the switch and before inGuild runs, so that
                // callback can read myclub and sysclub.
                member.storeRecords(at(reply, 2), at(reply, 3));
                member.chooseInfluence = at(reply, 4);
                screens.switchTo<ClubMember>();
                if (inGuild) inGuild();
                return;
            }
            member.clearRecords();
            auto& list = screens.initUI<ClubUI>();
            // Stored before the switch because ClubUI::onShow draws its rows from clubs.
            list.storeList(at(reply, 2));
            list.defaultGid = jint(at(reply, 4));
            screens.switchTo<ClubUI>();
        },
        myClubParams(client));
}

void ClubMember::reloadInfo(Client& client, std::function<void()> done) {
    client.sendCommand(
        "getMyClub",
        [&client, done = std::move(done)](const json& reply) {
            if (game::refused(client, reply, {kInGuild, kNoGuild})) return;
            GameUI& screens = client.gameUI();
            auto& member = screens.initUI<ClubMember>();
            // Unlike open, this leaves chooseInfluence as it was and does not switch screens for a
            // member; done decides what to redraw.
            if (jint(at(reply, 1)) == kInGuild) {
                member.storeRecords(at(reply, 2), at(reply, 3));
                if (done) done();
                return;
            }
            screens.initUI<ClubUI>().storeList(at(reply, 2));
            member.clearRecords();
            screens.switchTo<ClubUI>();
        },
        myClubParams(client));
}

void ClubMember::getClubInfo(Client& client) {
    client.sendCommand(
        "getMyClub",
        [&client](const json& reply) {
            // There is no refusal check here, so a failed background fetch passes without a
            // message and keeps the old records.
            if (jint(at(reply, 1)) == kInGuild)
                client.gameUI().initUI<ClubMember>().storeRecords(at(reply, 2), at(reply, 3));
        },
        myClubParams(client));
}

void ClubMember::tellChat(Client& client, long long cid) {
    // The battle screen is looked up, not built, and its chat may be absent; in either case the
    // news is dropped.
    if (auto* battle = client.gameUI().findScreen<BattleUI>(); battle && battle->chatUI)
        battle->chatUI->updateClub(cid);
}

void ClubMember::joined(Client& client, const json& reply) {
    auto& member = client.gameUI().initUI<ClubMember>();
    member.storeRecords(at(reply, 2), at(reply, 3));
    client.gameUI().switchTo<ClubMember>();
    // The guild id is read from the record just stored, so storeRecords has to come first.
    tellChat(client, member.sysclub->cid);
}

void ClubMember::storeRecords(const json& membership, const json& guild) {
    myclub = ClubRecord::from(membership);
    sysclub = ClubInfoRecord::from(guild);
}

void ClubMember::clearRecords() {
    myclub.reset();
    sysclub.reset();
}

}  // namespace game
