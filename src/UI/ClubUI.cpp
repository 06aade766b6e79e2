/*
 * Shows the guilds on offer and leads from them to joining, founding, searching, the ranking and
 * Guild Wars. The data passes through clubs: storeList replaces it from an answer and fillList
 * rebuilds the rows from it, so storing has to come before filling. A successful join, or a
 * refresh that finds the player already in a guild, hands the records to ClubMember and moves to
 * its screen.
 */
#include "src/UI/ClubUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/UI/AlertManager.h"
#include "src/UI/ClubMember.h"
#include "src/UI/Dialog/ClubFound.h"
#include "src/UI/Dialog/ClubRank.h"
#include "src/UI/Dialog/ClubSet.h"
#include "src/UI/Dialog/ClubView.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/HelpText.h"
#include "src/UI/MessageManager.h"
#include "src/UI/Refusal.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {
// Founding has its own gate, above the level 12 that ClubMember::open asks for, so players from 12
// to 17 can browse the list but not found a guild.
constexpr long long kFoundLevel = 18;
}  // namespace

void ClubUI::onCreate() {
    list_ = ui.listView("list_club");
    list_->setItemsMargin(6);
    auto& dialogs = client_.dialogManager();
    onClick("btn_create", [this, &dialogs] {
        if (levelGate(client_, kFoundLevel, "Unlocks at Lv.18")) dialogs.showDialog<ClubFound>();
    });
    onClick("btn_refresh", [this] { refresh(); });
    onClick("btn_search", [&dialogs] { dialogs.showDialog<ClubSet>(ClubSet::kSearch, std::string("Enter guild ID")); });
    onClick("btn_rank", [this] { openRank(); });
    onClick("btn_cvc", [this] { openGuildWars(); });
    onClick("btn_help", [&dialogs] { dialogs.showDialog<HelpDialog>(HelpText::helpClub()); });
}

void ClubUI::hasClub(Client& client) {
    // A membership already held is taken as current and no request is sent; ClubMember::reloadInfo
    // is the way to renew it.
    if (client.gameUI().initUI<ClubMember>().myclub) return;
    client.sendCommand(
        "getMyClub",
        [&client](const json& reply) {
            // Answer 2 is accepted here so that having no guild raises no message; it then stores
            // nothing.
            if (game::refused(client, reply, {1, 2})) return;
            if (jint(at(reply, 1)) == 1)
                client.gameUI().initUI<ClubMember>().storeRecords(at(reply, 2), at(reply, 3));
        },
        ClubMember::myClubParams(client));
}

void ClubUI::onShow() { fillList(); }

void ClubUI::storeList(const json& rows) { clubs = ClubListRow::listFrom(rows); }

void ClubUI::fillList() {
    // The rows are rebuilt from scratch, since appending to the old ones would show guilds twice
    // after a refresh.
    list_->removeAllItems();
    for (const ClubListRow& club : clubs)
        list_->pushBackCustomItem(newRow(club).rootWidget());
    if (clubs.empty()) {
        client_.messageManager().show("No valid guild found");
        client_.messageManager().show("Please raise your power or check it later");
    }
    list_->jumpToTop();
}

UiDelegate ClubUI::newRow(const ClubListRow& club) {
    UiDelegate cells = loadRow(kRowLayout);
    cells.label("lbl_name")->setString(club.cname);
    cells.label("lbl_lv")->setString("Lv." + std::to_string(club.clv));
    cells.label("lbl_count")->setString(std::to_string(club.count) + "/" + std::to_string(club.maxcount));
    cells.label("lbl_limit")->setString("Power >" + std::to_string(whole(club.zhanli)));
    // Power equal to the limit is enough: a player with 5000 can join a guild whose limit is 5000,
    // while 4999 gets the pnl_nojoin panel instead of the join button's side.
    const bool joinable = client_.user().zhanli >= club.zhanli;
    cells.layout("pnl_join")->setVisible(joinable);
    cells.layout("pnl_nojoin")->setVisible(!joinable);
    // The row keeps its own copy of the record, because a later storeList replaces clubs and would
    // leave a reference dangling.
    onClick(cells.button("btn_join"), [this, club] { askToJoin(club); });
    return cells;
}

// Builds a row from a default record and discards it, which runs the row layout and its widget
// lookups without needing a server list.
void ClubUI::onCheckRows() { newRow(ClubListRow{}); }

void ClubUI::askToJoin(const ClubListRow& club) {
    client_.alertManager().yesno("Join",
                                 {alertText("Join"), RTE(club.cname, 25, UICommon::Blue3),
                                  alertText("Are you sure to join "), RTE(club.cname, 25, UICommon::Blue3),
                                  alertText("?")},
                                 [this, cid = club.cid] {
                                     // Sent only after the player confirms. The answer goes on to
                                     // ClubMember::joined, which stores the records, switches the
                                     // screen and informs the chat.
                                     sendOk("joinClub", json::array({cid}), [this](const json& p) {
                                         client_.messageManager().show("Joined successfully");
                                         ClubMember::joined(client_, p);
                                     });
                                 });
}

void ClubUI::refresh() {
    send("getMyClub", ClubMember::myClubParams(client_), [this](const json& p) {
        if (refused(p, {1, 2})) return;
        // The player may have gained a guild since the list was fetched, for instance by being
        // accepted elsewhere, so a refresh can end on the guild home.
        if (jint(at(p, 1)) == 1) {
            client_.gameUI().initUI<ClubMember>().storeRecords(at(p, 2), at(p, 3));
            client_.gameUI().switchTo<ClubMember>();
            return;
        }
        storeList(at(p, 2));
        // This screen is already showing, so the list is redrawn directly instead of through a
        // switch. The league value in defaultGid stays as the last open left it.
        fillList();
    });
}

void ClubUI::openRank() {
    sendOk("getClubRank", json::array({0}), [this](const json& p) {
        client_.dialogManager().showDialog<ClubRank>(ClubRankRow::listFrom(at(p, 2)));
    });
}

void ClubUI::openGuildWars() {
    send("getCvcInfo", json::array({0}), [this](const json& p) {
        // The first value is a mode, not a plain success code. In modes 0 and 1 position 2 is a
        // text, shown as a message as well; the dialog opens for every mode and receives the whole
        // answer.
        const long long mode = jint(at(p, 1));
        if (mode == 0 || mode == 1) client_.messageManager().show(jstr(at(p, 2)));
        client_.dialogManager().showDialog<ClubView>(mode, at(p, 2), jnum(at(p, 3)), p);
    });
}

}  // namespace game
