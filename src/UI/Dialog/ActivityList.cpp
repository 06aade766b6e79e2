/*
 * Loads a tab from the server each time it is chosen: onShow or a tab button leads to getNews,
 * getActivity or getSpecialAct, which shows the tab first and then sends its request. The news
 * arrives as text through a Command and is parsed into coloured runs. The two banner tabs share
 * loadBanners and differ in the server function, the list and the vector that keeps the records. A
 * tap on a banner runs from tapBanner through the server's check to openEvent.
 */
#include "src/UI/Dialog/ActivityList.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Command.h"
#include "src/Config.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Model/RunNotation.h"
#include "src/Platform.h"
#include "src/UI/Dialog/EventDialog.h"
#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/UI/Views.h"
#include "src/User.h"

namespace game {

namespace {
constexpr const char* kTabOn = "res/ui/button/btn_105.png";
constexpr const char* kTabOff = "res/ui/button/btn_106.png";
constexpr const char* kUpdateBanner = "res/ui/img_activity/images_21_01.jpg";
constexpr engine::Color3B kTabOnTitle{60, 40, 20};
constexpr engine::Color3B kNoteOrange{200, 100, 0};
constexpr engine::Color3B kVersionGreen{0, 128, 0};
constexpr int kNoticeSize = 20;
constexpr float kPeriodSize = 18;
constexpr float kPeriodY = 18;

// A banner's picture, by its event: the one a player (or a script) taps.
std::string bannerName(const EventBannerRecord& banner) { return fmt::format("banner_{}", banner.said); }
}  // namespace

void ActivityList::onCreate() {
    onClick("btn_close", [this] { close(); });
    onClick("btn_cancel", [this] { close(); });
    onClick("btn_new", [this] { getNews(); });
    onClick("btn_activity", [this] { getActivity(); });
    onClick("btn_special", [this] { getSpecialAct(); });
    onClick("btn_pvm", [this] { teamBattle(); });
    report_ = ui.scrollView("sv_report");
    events_ = ui.listView("scv_list");
    specials_ = ui.listView("special_list");
    ui.layout("pnl_pvm");
    ui.image("img_special");
}

void ActivityList::onShow(const std::string& which) {
    // The word is kept even when it names no tab; in that case no request goes out.
    tab = which;
    if (which == "ad")
        getNews();
    else if (which == "act")
        getActivity();
    else if (which == "lv")
        getSpecialAct();
}

void ActivityList::selectTab(Tab t) {
    const std::pair<const char*, Tab> buttons[] = {{"btn_new", Tab::News}, {"btn_activity", Tab::Events},
                                                   {"btn_special", Tab::Special}};
    // White titles, but dark on the chosen tab's light face so that it stays readable.
    for (const auto& [name, which] : buttons) {
        auto button = ui.button(name);
        button->loadTextureNormal(which == t ? kTabOn : kTabOff);
        button->setTitleColor(which == t ? kTabOnTitle : UICommon::White);
    }
    report_->setVisible(t == Tab::News);
    events_->setVisible(t == Tab::Events);
    ui.layout("pnl_pvm")->setVisible(t == Tab::Events);
    specials_->setVisible(t == Tab::Special);
    // Hidden whichever tab is chosen, the special one included.
    ui.image("img_special")->setVisible(false);
}

// --- news

void ActivityList::getNews() {
    selectTab(Tab::News);
    auto& config = client_.config();
    std::string url = fmt::sprintf("%s?func=servernews&platform=%s&ver=%s&installedVersion=%s&sid=%s",
                                   config.getServerUrl(), urlQueryValue(client_.platform().platformType),
                                   urlQueryValue(config.getCurVersion()), urlQueryValue(config.gameVersion),
                                   urlQueryValue(std::to_string(client_.user().server.index)));
    auto command = Command::create(client_);
    command->cmd = "servernews";
    // Held weakly, so that a request under way does not keep an old tree alive. The reply tests
    // for expiry first: an expired pointer locks to null, which would pass for the current tree if
    // root() were null as well.
    std::weak_ptr<engine::Node> tree = root();
    command->onData = [this, tree](const std::string& text) {
        if (tree.expired() || tree.lock() != root()) return;  // the board was rebuilt since
        onNews(text);
    };
    command->doSend(url, "", false);
}

void ActivityList::onNews(const std::string& text) {
    json answer;
    try {
        // A text without a value leaves the answer null and ends quietly at the check of the news
        // field below, while text that fails to parse throws and is logged.
        if (!holdsNoValue(text)) answer = parseBounded(text);
    } catch (const std::exception& e) {
        cclog("news not shown: %s", engine::loggable(e.what()));
        return;
    }
    const json& news = field(answer, "news");
    if (!news.is_string() || news.get<std::string>().empty()) return;
    auto runs = parseRunNotation(news.get<std::string>());
    if (!runs) {
        cclog("news not shown: not a list of text runs");
        return;
    }
    // The report is first touched here, after every check has passed, so an answer that is empty
    // or malformed leaves the news shown before in place.
    auto report = newInfoReport(*report_);
    for (const auto& r : *runs) report->pushBackElement(RTE(r.text, r.size, r.color));
    fitInfoReport(*report_, *report);
    report_->jumpToTop();
}

// --- banner lists

void ActivityList::getActivity() {
    selectTab(Tab::Events);
    loadBanners(events_, "getGiftActivity", actInfo);
}

void ActivityList::getSpecialAct() {
    selectTab(Tab::Special);
    loadBanners(specials_, "getGiftActivity2", actInfo2);
}

// The reply handler keeps a reference to the vector passed as kept, so it must outlive the
// request; both callers pass a member of the dialog.
void ActivityList::loadBanners(const std::shared_ptr<engine::ui::ListView>& list, const char* func,
                               std::vector<EventBannerRecord>& kept) {
    list->setItemModel(loadRow(kRowLayout).rootWidget());
    list->removeAllItems();
    // Each reply fills the list of the tab that asked, whichever is shown by then.
    sendOk(func, json::array(), [this, list, &kept](const json& reply) {
        // Emptied a second time because two quick taps on a tab send two requests, and the later
        // reply would otherwise append its banners to those of the earlier one.
        list->removeAllItems();
        kept = EventBannerRecord::listFrom(at(reply, 2));
        for (const auto& banner : kept) {
            // A banner without a picture key gets no row, but it stays in the kept records.
            if (banner.imgs.empty()) continue;
            // The key becomes part of a file name in setItemInfo, so a key with other characters,
            // such as a slash or a dot, must not get that far.
            if (!bannerImageKeyUsable(banner.imgs)) {
                cclog("banner %d skipped: its picture key is not letters, digits and _", banner.said);
                continue;
            }
            UiDelegate row = loadRow(kRowLayout);
            setItemInfo(row, banner);
            list->pushBackCustomItem(row.rootWidget());
        }
        list->doLayout();
        list->jumpToTop();
    });
}

void ActivityList::onCheckRows() {
    UiDelegate row = loadRow(kRowLayout);
    EventBannerRecord sample;
    sample.said = 10032;
    // With this key the sample row asks for images_10_32.jpg, the name a real banner's key would
    // form in the same way.
    sample.imgs = "10_32";
    setItemInfo(row, sample);
}

void ActivityList::setItemInfo(UiDelegate& row, const EventBannerRecord& banner) {
    const auto& panel = row.nativeUI;
    panel->removeAllChildren();
    const engine::Size size = panel->getContentSize();
    const auto& platform = client_.platform();
    // A version returned by the gate means that this client may not open the event yet: the row
    // then gets the update notice alone, with no period label and no way to tapBanner.
    if (auto minimum = bannerGate(banner, client_.config().getCurVersion(), platform.platformType,
                                  platform.platformType == Platform::platform_zolmios)) {
        showUpdateNotice(row, banner, *minimum);
        return;
    }
    auto image = engine::ui::ImageView::create(fmt::format("res/ui/img_activity/images_{}.jpg", banner.imgs));
    image->setName(bannerName(banner));
    image->setPosition({size.width / 2, size.height / 2});
    panel->addChild(image);
    // The handler holds its own copy of the banner, because the next reply replaces the vector
    // that the reference points into.
    onClick(image, [this, banner] { tapBanner(banner); });
    auto period = UICommon::createLabel(bannerPeriodText(banner, getSystemTime(client_)), kPeriodSize);
    period->setName("lbl_period");
    period->setPosition({size.width / 2, kPeriodY});
    panel->addChild(period);
}

void ActivityList::showUpdateNotice(UiDelegate& row, const EventBannerRecord& banner, const std::string& minimum) {
    const auto& panel = row.nativeUI;
    const engine::Size size = panel->getContentSize();
    auto image = engine::ui::ImageView::create(kUpdateBanner);
    // Carries the same name as the ordinary picture, so the banner is found by its event in either
    // form.
    image->setName(bannerName(banner));
    image->setPosition({size.width / 2, size.height / 2});
    panel->addChild(image);
    onClick(image, [this, minimum] {
        client_.messageManager().show(fmt::sprintf("Please update to V%s first.", minimum));
    });
    client_.uiCommon().createRichText2(
        panel, {RTE("New Event (", kNoticeSize), RTE(banner.note, kNoticeSize, kNoteOrange),
                RTE("), please update to", kNoticeSize), RTE(minimum, kNoticeSize, kVersionGreen),
                RTE("Version", kNoticeSize)});
}

void ActivityList::tapBanner(const EventBannerRecord& banner) {
    // An event without a target has no dialog to open: the tap shows the banner's time note if
    // there is one and otherwise does nothing, and the server is not asked.
    auto target = eventTarget(banner.said);
    if (!target) {
        if (!banner.timenote.empty()) client_.messageManager().show(banner.timenote);
        return;
    }
    // The dialog opens from the reply alone. The target is copied into the handler because the
    // local optional is gone by then.
    sendOk("checkActOpen2", json::array({banner.said}), [this, target = *target](const json&) { openEvent(target); });
}

void ActivityList::openEvent(const EventTarget& target) {
    // The target names its dialog by text, so the name is looked up before use: one that is
    // unknown, or registered as another kind of view, is logged and the board stays as it is.
    const ViewEntry* entry = findView(target.dialog);
    if (!entry || entry->kind != ViewKind::Dialog) {
        cclog("event dialog %s is not in this client", target.dialog);
        return;
    }
    auto& dialogs = client_.dialogManager();
    // Some event dialogs work together with the board and are handed this one; the others open by
    // name without arguments.
    if (target.withBoard)
        dialogs.showDialogAs<BoardEventDialog>(target.dialog, *this);
    else
        dialogs.showDialog(target.dialog);
}

void ActivityList::teamBattle() {
    // Exactly 1500 passes; at 1499 the message appears and the board stays open.
    if (client_.user().zhanli < kTeamBattlePower) {
        client_.messageManager().show("1,500+ Power is required.");
        return;
    }
    close();
    client_.gameUI().switchTo("gvgUI");
}

}  // namespace game
