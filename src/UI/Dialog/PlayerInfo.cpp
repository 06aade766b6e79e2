/*
 * Fills the player's card and runs the signature editor that leads back to it. The card looks its
 * widgets up once on creation and rewrites them from the user record at each show. The signature
 * is the exception: it comes from the caller or from a request. Saving in the editor sends the
 * text and, on the answer, opens the card with that same text, so the card need not ask for it.
 */
#include "src/UI/Dialog/PlayerInfo.h"

#include <fmt/printf.h>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/ConfigData.h"
#include "src/Config.h"
#include "src/Json.h"
#include "src/Platform.h"
#include "src/UI/Dialog/ChengHaoManage.h"
#include "src/UI/Dialog/Vip.h"
#include "src/UI/DialogManager.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr engine::Color3B kNoTitleColour{250, 200, 3};
constexpr long long kReputation = 8;  // item id

}  // namespace

void PlayerInfo::onCreate() {
    // The handlers run after onCreate has returned; they hold the client's manager through this
    // reference, not a local copy, so it must outlive them.
    auto& dialogs = client_.dialogManager();
    onClick("btn_close", [this] { close(); });
    onClick("btn_vip", [&dialogs] { dialogs.showDialog<Vip>(); });
    onClick("btn_changename", [this, &dialogs] {
        dialogs.showDialog("ChangeName");
        close();
    });
    onClick("btn_changesig", [this, &dialogs] {
        close();
        dialogs.showDialog<PlayerInfoChangeSig>();
    });
    onClick("btn_changeChen", [this, &dialogs] {
        close();
        dialogs.showDialog<ChengHaoManage>();
    });
    auto user = ui.button("btn_user");
    Platform& platform = client_.platform();
    UICommon::setVisible(user, platform.needShowPlatform());
    if (platform.platformType == Platform::platform_gangtai) user->setTitleText("Support");
    onClick(user, [&platform] { platform.showPlatform(); });
    UICommon::setVisible(ui.button("btn_sound"), false);

    img_icon_ = ui.image("img_icon");
    img_grp_ = ui.image("img_grp");
    lbl_name_ = ui.label("lbl_name");
    lbl_id_ = ui.label("lbl_id");
    lbl_exp_ = ui.label("lbl_exp");
    lbl_lv_ = ui.label("lbl_lv");
    lbl_job_ = ui.label("lbl_job");
    lbl_vip_ = ui.label("lbl_vip");
    bmf_vip_ = ui.label("bmf_vip");
    lbl_cname_ = ui.label("lbl_cname");
    lbl_cid_ = ui.label("lbl_cid");
    lbl_charge_ = ui.label("lbl_charge");
    lbl_chengname_ = ui.label("lbl_chengname");
    lbl_popularity_ = ui.label("lbl_popularity");
    lbl_sig_ = ui.label("lbl_sig");
}

void PlayerInfo::onShow(std::optional<std::string> signature) {
    const User& user = client_.user();
    client_.uiCommon().loadExternalTexture(img_icon_, User::getUserHeadImg(user.ujob, user.usex, user.senior));
    lbl_name_->setString(user.uname);
    lbl_id_->setString(fmt::sprintf("My ID: %d", user.uid));
    lbl_exp_->setString(
        fmt::sprintf("Exp: %s/%s", numText(user.uexp - user.ulvExpMin), numText(user.ulvExpMax - user.ulvExpMin)));
    lbl_lv_->setString(fmt::sprintf("Level: %d", user.ulv));
    lbl_job_->setString(fmt::sprintf("Class: %s", user.getJobName(user.ujob)));
    lbl_vip_->setString(fmt::sprintf("VIP Level: %d", user.vip));
    bmf_vip_->setString(fmt::sprintf("V%d", user.vip));
    // Without a guild the two labels are overwritten with a blank, so the text of a former guild
    // does not stay.
    const bool guild = user.cid > 0;
    lbl_cname_->setString(guild ? fmt::sprintf("Guild: %s", user.cname) : " ");
    lbl_cid_->setString(guild ? fmt::sprintf("Guild ID: %d", user.cid) : " ");
    img_grp_->setVisible(false);
    lbl_charge_->setVisible(user.mooncard > 0);
    if (user.mooncard > 0) lbl_charge_->setString(fmt::sprintf("Monthly Card: %dD Left.", user.mooncard));

    const User::ChengHao title = user.getChengHao(user.uCheng);
    // Both tests are needed: title.row may be null even for a positive uCheng, and it is read
    // below only when titled is true.
    const bool titled = user.uCheng > 0 && title.row;
    lbl_chengname_->setString(titled ? title.row->name : "N/A");
    lbl_chengname_->setTextColor(titled ? title.color : kNoTitleColour);
    // A player without the item may have no entry at all; that reads as 0.
    auto rep = user.userItems.find(kReputation);
    lbl_popularity_->setString(fmt::sprintf("Rep: %d", whole(rep == user.userItems.end() ? 0 : rep->second)));

    // Tests whether a text was given, not whether it has content. An empty one from the editor is
    // shown empty, while an empty one from the server is replaced by kDefaultSig.
    if (signature) {
        lbl_sig_->setString(*signature);
        return;
    }
    // The label is written only in the reply, so until then it keeps the text of the previous
    // show.
    sendOk("getUserSig", json::array(), [this](const json& reply) {
        const std::string text = jstr(at(reply, 2));
        lbl_sig_->setString(text.empty() ? kDefaultSig : text);
    });
}

// The input box is built in code and placed at half the panel's width and height; box_ keeps it
// for save to read.
void PlayerInfoChangeSig::onCreate() {
    onClick("btn_cancel", [this] { close(); });
    onClick("btn_yes", [this] { save(); });
    auto panel = ui.layout("pnl_sig");
    box_ = engine::ui::EditBox::create({550, 50}, "res/ui/images/img_110.png");
    box_->setCapInsets({14, 14, 8, 8});
    box_->setName("box_sig");
    box_->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
    box_->setFont(Config::font, 25);
    box_->setFontColor(engine::Color3B{255, 255, 255});
    box_->setPlaceHolder("Say something...");
    box_->setPlaceholderFont(Config::font, 25);
    box_->setPlaceholderFontColor(engine::Color3B{0, 255, 0});
    box_->setMaxLength(kMaxLength);
    box_->setReturnType(engine::ui::EditBoxReturnType::Done);
    box_->setInputFlag(engine::ui::EditBoxInputFlag::InitialCapsSentence);
    panel->addChild(box_);
}

void PlayerInfoChangeSig::save() {
    close();
    // box_ is a member, so it can still be read after close. The text is copied into the reply
    // handler, which therefore shows what was sent even if the box has been edited since.
    const std::string text = box_->getText();
    sendOk("setUserSig", json::array({text}), [this, text](const json&) {
        client_.messageManager().show("Settings applied.");
        // Wrapped explicitly so that an empty text still counts as given and the card sends no
        // request.
        client_.dialogManager().showDialog<PlayerInfo>(std::optional<std::string>(text));
    });
}

}  // namespace game
