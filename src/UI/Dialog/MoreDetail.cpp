/*
 * Runs the menu of further options: its buttons open other dialogs, leave the game or call the
 * platform's own pages. onCreate wires them and asks the server whether the question service is
 * open, an answer feedback later reads from serviceOpen. friendTab links the friend parts: onShow
 * checks it, the friendReqlist reply sets it and the friend button passes it to the Friend dialog.
 */
#include "src/UI/Dialog/MoreDetail.h"

#include <fmt/format.h>

#include "engine/net/UrlEncode.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "src/Client.h"
#include "src/Config.h"
#include "src/Functions.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Platform.h"
#include "src/UI/AlertManager.h"
#include "src/UI/Dialog/CustomerQuestion.h"
#include "src/UI/Dialog/Friend.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/Dialog/PlayerInfo.h"
#include "src/UI/Dialog/SoundInfo.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/HelpText.h"
#include "src/UI/MainUI.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

void MoreDetail::onCreate() {
    // The handlers below keep these references after onCreate returns; they refer to the client's
    // own objects, not to locals.
    auto& dialogs = client_.dialogManager();
    auto& platform = client_.platform();
    onClick("btn_close", [this] { close(); });
    onClick("btn_message", [&dialogs] { dialogs.showDialog<PlayerInfo>(); });
    onClick("btn_helps", [this, &dialogs] { dialogs.showDialog<HelpDialog>(HelpText::helpMain(client_.platform())); });
    onClick("btn_idea", [this] { feedback(); });
    onClick("btn_tool", [&dialogs] { dialogs.showDialog<SoundInfo>(); });
    newFriend_ = ui.image("img_new_friend");
    onClick("btn_friend", [this, &dialogs] {
        // Opening the friend list counts as having seen the requests, so the mark goes at once,
        // without a server reply.
        newFriend_->setVisible(false);
        dialogs.showSubDialog<Friend>(root(), friendTab, this);
    });
    onClick("btn_logout", [this] {
        // The main screen may not exist, in which case the tap does nothing.
        if (auto* main = client_.gameUI().findScreen<MainUI>()) main->exitGame();
    });
    onClick("btn_Xbox", [&platform] { platform.getPlatform().showHelp(); });
    onClick("btn_User", [this, &platform] {
        if (platform.platformType == Platform::platform_gangtaiios) {
            const auto& user = client_.user();
            platform.callNativeFunc("MyPlatform", "PlatformCenterShow",
                                    {std::to_string(user.server.index), user.uname, client_.config().gameVersion},
                                    "(SSS)V");
        } else {
            platform.showPlatform();
        }
    });
    // Asked once, when the dialog is created. Until a reply with status 1 arrives, feedback goes
    // by the value serviceOpen already holds.
    send("checkServiceOpen", json::array({platform.platformType}), [this](const json& payload) {
        if (jint(at(payload, 1)) == 1) serviceOpen = jnum(at(payload, 2));
    });
    auto badge = client_.uiCommon().createNewAnimation();
    // Half the mark's width and height puts the animation at its centre. As a child of the mark it
    // shows and hides with it.
    engine::Size s = newFriend_->getContentSize();
    badge->setPosition(s.width / 2, s.height / 2);
    newFriend_->addChild(badge);
    ui.layout("Panel_41_4")->setVisible(platform.MoreDetail());
    ui.layout("Panel_41_5")->setVisible(platform.needShowPlatform());
}

void MoreDetail::onShow() {
    // Only the value 2 triggers a check for friend requests. It is reset to 0 before asking, so
    // the next show does not ask again; the reply may then set it to 1.
    if (friendTab != 2) return;
    friendTab = 0;
    onShowFriend();
}

void MoreDetail::onShowFriend() {
    send("friendReqlist", json::array(), [this](const json& payload) {
        // With a status other than 1 the mark is hidden and friendTab keeps its value.
        if (jint(at(payload, 1)) != 1) {
            newFriend_->setVisible(false);
            return;
        }
        // One or more waiting requests show the mark and make friendTab 1; an empty list hides it
        // and gives 0.
        const bool waiting = count(at(payload, 2)) > 0;
        newFriend_->setVisible(waiting);
        friendTab = waiting ? 1 : 0;
    });
}

std::string MoreDetail::feedbackUrl() const {
    const auto& user = client_.user();
    const auto& platform = client_.platform();
    std::string word = "Android";
    // The platform type is tested first, so a phone on platform_zolmios still reports "IOS"; the
    // phone test matters for the other platforms.
    if (platform.platformType == Platform::platform_zolmios)
        word = "IOS";
    else if (client_.isPhone())
        word = "Prison Break";
    // Values are encoded because a player name may hold characters such as & or a space: "a&b"
    // left as it is would end the username at "a". The base address goes in unencoded.
    auto enc = [](const std::string& v) { return engine::urlEncode(v); };
    return fmt::format("{}?appname={}&platform={}&serverid={}&userid={}&username={}&vip={}",
                       client_.settings().customerServiceUrl, enc("Varnhold"), enc(word),
                       enc(std::to_string(user.server.index)), enc(std::to_string(user.uid)), enc(user.uname),
                       enc(std::to_string(user.vip)));
}

// Picks the first way that applies: the platform's own page, then the in-game question dialog,
// then a notice with the support address, and last the web page. The order matters, as an open
// question service is not offered where the platform page comes first.
void MoreDetail::feedback() {
    auto& platform = client_.platform();
    if (!platform.platformIsNormal() || platform.platformType == Platform::platform_pp) {
        platform.showPlatform();
        return;
    }
    if (serviceOpen != 0) {
        client_.dialogManager().showDialog<CustomerQuestion>();
        return;
    }
    if (platform.platformType == "tianyi") {
        client_.alertManager().ok("Feedback", {RTE("You may use the Support:", 25, {255, 255, 255}),
                                               RTE(client_.settings().customerServiceUrl, 25, {0, 183, 0})});
        return;
    }
    platform.openUrl(feedbackUrl());
}

}  // namespace game
