#include "src/UI/ClubMember.h"

#include "src/Json.h"
#include "src/UI/ClubUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/Refusal.h"
#include "src/User.h"

namespace game {

namespace {
constexpr long long kOpenLevel = 12;
}  // namespace

void ClubMember::onCreate() { ui.label("lbl_title"); }

void ClubMember::open(Client& client, std::function<void()> inGuild) {
    if (!levelGate(client, kOpenLevel, "Unlocks at Lv.12")) return;
    client.gameUI().initUI<ClubUI>();
    client.gameUI().initUI<ClubMember>();
    client.sendCommand(
        "getMyClub",
        [&client, inGuild = std::move(inGuild)](const json& reply) {
            if (game::refused(client, reply, {1, 2})) return;
            GameUI& screens = client.gameUI();
            auto& member = screens.initUI<ClubMember>();
            if (jint(at(reply, 1)) == 1) {
                member.storeRecords(at(reply, 2), at(reply, 3));
                member.chooseInfluence = at(reply, 4);
                screens.switchTo<ClubMember>();
                if (inGuild) inGuild();
                return;
            }
            member.storeRecords(nullptr, nullptr);
            screens.initUI<ClubUI>().storeList(at(reply, 2), jint(at(reply, 4)));
            screens.switchTo<ClubUI>();
        },
        json::array({numberParam(client.user().zhanli)}));
}

void ClubMember::storeRecords(const json& membership, const json& guild) {
    myclub = membership;
    sysclub = guild;
}

}  // namespace game
