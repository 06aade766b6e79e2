/*
 * Builds the battle screen's widgets and draws what the fight loop reports: log lines, the rest
 * countdown, the picture of the coming fight and the hint button. onCreate fits the layout to the
 * window, fetches the widgets, builds the chat and starts the one-second timer last, when
 * everything a tick may touch exists. Log text goes through appendText, which stacks blocks
 * downwards and scrolls them up once they pass the pane's bottom. The log and the chat take turns
 * in the same area, with inChatMode telling which one shows.
 */
#include "src/UI/BattleUI.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Platform.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BattleStatistics.h"
#include "src/UI/Dialog/BattleSet.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/Map.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/UI/Views.h"
#include "src/User.h"

namespace game {

BattleUI::BattleUI(Client& c) : Screen(c, kName, kLayout) {}

// Defined here, where BattleStatistics is a complete type. The header only declares that class,
// and the unique_ptr holding it could not be destroyed there.
BattleUI::~BattleUI() = default;

// --- building

void BattleUI::makePanel(FighterPanel& p, const std::string& name, int side, bool bossMark, bool mpBar) {
    // The fighter's widgets come from a layout of their own, so whatever the screen's layout put
    // in this holder is cleared first.
    p.panel = ui.widget(name);
    p.panel->removeAllChildren();
    p.ui = loadRow(kRoleLayout);
    p.panel->addChild(p.ui.nativeUI);
    p.img_icon = p.ui.image("img_icon");
    p.lbl_name = p.ui.label("lbl_name");
    p.bar_hp = p.ui.loadingBar("bar_hp");
    p.Bar_before_hp = p.ui.loadingBar("Bar_before_hp");
    p.text_hp = p.ui.label("text_hp");
    p.img_dead = p.ui.image("img_dead");
    p.pnl_buff = p.ui.layout("pnl_buff");
    p.img_back = p.ui.image("img_back");
    p.img_boss = p.ui.image("img_boss");
    p.bar_mp = p.ui.loadingBar("bar_mp");
    // One panel layout; each panel keeps only the marks it shows.
    if (!bossMark) {
        p.img_boss->removeFromParent();
        // The pointer is cleared with the widget, so code that uses img_boss or bar_mp must expect
        // null on panels built without them.
        p.img_boss = nullptr;
    }
    if (!mpBar) {
        p.bar_mp->removeFromParent();
        p.bar_mp = nullptr;
    }
    p.side = side;
    // Hidden until a fighter is put into it.
    p.panel->setVisible(false);
}

void BattleUI::onCreate() {
    // Windows lower than 960 are laid out as 960. The panes take up the rest of the height: at 960
    // the log pane is 960 - 540 = 420 high, at 1136 it is 596.
    const float h = std::max(960.0f, client_.engine().director().getWinSize().height);
    ui.nativeUI->setContentSize({640, h});
    ui.image("Image_16")->setContentSize({640, h - 370});
    battle_log_ = ui.layout("battle_log");
    battle_log_->setContentSize({580, h - 540});
    for (const char* n : {"chat_log", "club_chat_log", "pnl_chat"}) ui.layout(n)->setContentSize({580, h - 605});
    lbl_map_ = ui.label("lbl_map");
    lbl_map_->setPosition(320, h - 400);
    image17_ = ui.widget("Image_17");
    img_VS_ = ui.image("img_VS");
    img_stat_ = ui.image("img_stat");
    lbl_state_ = ui.label("lbl_state");
    lbl_time_ = ui.label("lbl_time");
    btn_chat_ = ui.button("btn_chat");
    btn_tips_ = ui.button("btn_tips");

    makePanel(ui_player, "pnl_player", 1, false, true);
    makePanel(ui_hire, "pnl_hire", 1, false, true);
    makePanel(ui_enemy1, "pnl_enemy1", 2, true, true);
    makePanel(ui_enemy2, "pnl_enemy2", 2, true, false);
    makePanel(ui_enemy3, "pnl_enemy3", 2, true, false);

    img_stat_->loadTexture("res/ui/images/img_193.png");
    img_stat_->setVisible(false);
    lbl_time_->setVisible(false);
    ui.image("img_new_chat")->setVisible(false);
    ui.image("img_type")->setVisible(false);
    UICommon::setVisible(btn_tips_, false);
    img_mark_ = ui.image("img_mark");
    ui.button("btn_change")->loadTextureNormal("res/ui/button/btn_197.png");
    ui.button("btn_say")->setVisible(false);
    pnl_input_ = ui.layout("pnl_input");

    onClick(btn_tips_, [this] {
        if (onShowBattleTips) onShowBattleTips();
    });
    onClick("button_battleSet", [this] { client_.dialogManager().showDialog<BattleSet>(); });
    onClick("button_chat_setup", [this] { client_.dialogManager().showDialog<BattleSet>(); });
    onClick("btn_battle_statistics", [this] { toggleStatistics(); });
    guideMarkers.bind({{"map", ui.button("button_changemap")}, {"quickbattle", ui.button("button_quick_battle")}});
    onClick("button_changemap", [this] {
        // The map opens on any tap. The lines after it run only while the guide marker is on the
        // button, and removing the marker keeps the guide from showing again on the next tap.
        if (findView("mapUI")) client_.gameUI().switchTo("mapUI");
        if (!checkGuideIcon("map")) return;
        removeGuideIcon("map");
        client_.user().showGuide("map");
    });
    onClick("button_quick_battle", [this] {
        if (checkGuideIcon("quickbattle")) removeGuideIcon("quickbattle");
        quickBattle();
    });
    onClick(btn_chat_, [this] {
        inChatMode = !inChatMode;
        switchChatMode(inChatMode);
    });
    // Held, the log pane stays where the finger put it.
    battle_log_->setSwallowTouches(false);
    // A press stops adjustRichText from scrolling and the release lets it go on. Lines added
    // meanwhile pile up below the pane, and the first line after the release brings them all into
    // view.
    onPress(
        battle_log_, [this] { adjustRichTextFlag = false; }, [this] { adjustRichTextFlag = true; });

    // The chat comes after the labels because entering or leaving it writes to lbl_map_, and
    // before switchChatMode, which uses chatUI without a check.
    chatUI = std::make_unique<Chat>(client_, *this);
    chatUI->init(UiDelegate(ui.layout("pnl_chat")));
    switchChatMode(inChatMode);

    lbl_state_->setVisible(false);
    lbl_state_->enableOutline({0, 0, 0, 255}, 2);
    battleState.clear();
    battleTimer = every(1, [this] { onBattleTimer(); });
}

void BattleUI::onReleaseTree() {
    // The chat lives in the tree's panel.
    chatUI.reset();
    // The panel hangs on this screen's root, so it goes with the tree. The next tap on the
    // statistics button builds a new one.
    battleStatisticsUI.reset();
    richtextlist.clear();
    richtext = nullptr;
    waitRichText = nullptr;
    nextBattle = nullptr;
}

void BattleUI::onShow() {
    // Brings the input row in line with type, which outlives the tree and which Chat::setVoiceMode
    // also writes.
    if (type == 1) {
        ui.button("btn_change")->loadTextureNormal("res/ui/button/btn_197.png");
        ui.button("btn_say")->setVisible(true);
        pnl_input_->setVisible(false);
    } else {
        if (client_.platform().useGotye()) ui.button("btn_change")->loadTextureNormal("res/ui/button/btn_196.png");
        ui.button("btn_say")->setVisible(false);
        pnl_input_->setVisible(true);
    }
    changeMap(client_.map().mapid);
}

// Puts the loop, replay and log fields back to their starting values without touching the widgets.
// The chat is dropped as well, and onCreate is what builds it, so the tree has to be built again
// before switchChatMode is called.
void BattleUI::init() {
    battleState.clear();
    nextUserBattle.reset();
    waitCount = 0;
    cursor = ReplayCursor();
    battleMaxTime = 0;
    BattleData = nullptr;
    fight = FightReply();
    BattleLog = BattleLogRecord();
    battleLogJson = nullptr;
    battleStatisticsData = nullptr;
    onShowBattleTips = nullptr;
    roleListNew = Sides();
    chatUI.reset();
    inChatMode = false;
    richtext = nullptr;
    richtextlist.clear();
    waitRichText = nullptr;
    adjustRichTextFlag = true;
    nextBattle = nullptr;
    nextBattleCount = 0;
    mumbattleStart = 0;
    battleStatisticsUI.reset();
}

void BattleUI::toggleStatistics() {
    if (battleStatisticsUI) {
        battleStatisticsUI->setShown(!battleStatisticsUI->shown());
        return;
    }
    battleStatisticsUI = std::make_unique<BattleStatistics>(client_);
    // create comes before attachTo, which needs the panel's root. The record kept in
    // battleStatisticsData then fills the new panel at once instead of leaving it blank until the
    // next fight.
    battleStatisticsUI->create();
    battleStatisticsUI->attachTo(root());
    if (!battleStatisticsData.is_null()) battleStatisticsUI->setBattleStaticData(battleStatisticsData);
}

// --- chat mode and labels

void BattleUI::switchChatMode(bool inChat) {
    // Sets only what is visible. Callers change inChatMode themselves, and it must agree with the
    // argument because the badge and the chat's touch handling read it.
    battle_log_->setVisible(!inChat);
    if (inChat) ui.image("img_new_chat")->setVisible(false);
    UICommon::setVisible(ui.button("button_quick_battle"), !inChat);
    UICommon::setVisible(ui.button("button_changemap"), true);
    UICommon::setVisible(ui.button("button_battleSet"), !inChat);
    btn_chat_->setTitleText(inChat ? "Combat" : "Chat");
    if (inChat) {
        chatUI->enterChat();
    } else {
        chatUI->exitChat();
        // The chat writes its channel name into the same label as the map name, so the map name is
        // put back on leaving.
        changeMap(client_.map().mapid);
    }
}

void BattleUI::showTitle(const std::string& title) { lbl_map_->setString(title); }

void BattleUI::showNewChatMessage() {
    if (!inChatMode) ui.image("img_new_chat")->setVisible(true);
}

void BattleUI::changeMap(long long mapid) {
    // May be called before the tree is built. A map without a row leaves the label as it was.
    if (!lbl_map_) return;
    if (const MapRow* row = findRow(client_.configData().cfg_map, mapid)) lbl_map_->setString(row->mname);
}

// --- the log pane

void BattleUI::addRichText() {
    engine::Size pane = battle_log_->getContentSize();
    auto block = engine::ui::RichText::create();
    block->setAnchorPoint({0, 1});
    block->setContentSize(pane);
    block->setTouchEnabled(false);
    float top = pane.height;
    // Blocks are anchored at their top left corner, so y is the top edge and y minus the height is
    // the bottom. In a pane 420 high the first block starts at 420, and if it is 60 high the next
    // one starts at 360. The height is right only after formatText, which appendText calls for
    // each block it fills.
    if (richtext) top = richtext->getPosition().y - richtext->getContentSize().height;
    block->setPosition(0, top);
    battle_log_->addChild(block, 1);
    richtext = block;
    richtextlist.push_back(block);
}

void BattleUI::adjustRichText() {
    if (!adjustRichTextFlag || !richtext) return;
    richtext->formatText();
    float bottom = richtext->getPosition().y - richtext->getContentSize().height;
    if (bottom >= 0) return;
    // If the newest block ends at -30, every kept block moves up 30 and that one then rests on the
    // pane's bottom edge.
    float d = -bottom;
    // Blocks scrolled 140 points or more above the pane's top leave it.
    const float gone = battle_log_->getContentSize().height + 140;
    std::vector<std::shared_ptr<engine::ui::RichText>> kept;
    for (auto& b : richtextlist) {
        float bBottom = b->getPosition().y - b->getContentSize().height;
        // Tested before the shift. The newest block ends below zero here, so it is always kept and
        // richtext stays valid.
        if (bBottom >= gone) {
            b->removeFromParent();
            continue;
        }
        b->setPosition(0, b->getPosition().y + d);
        kept.push_back(b);
    }
    richtextlist = std::move(kept);
}

void BattleUI::appendText(const RichElements& runs) {
    addRichText();
    // The pane is dark: what the lines print in the default colour shows light.
    for (const auto& r : runs) richtext->pushBackElement(onDarkGround(r));
    richtext->pushBackElement(engine::ui::RichElementNewLine::create());
    richtext->formatText();
    adjustRichText();
}

// --- countdown, badge, hint, guide markers

void BattleUI::showFightTime(int n) {
    if (n > 0) {
        lbl_time_->setVisible(true);
        lbl_time_->setString(std::to_string(n));
        if (mumbattleStart == 1) {
            auto pulse = engine::ui::Sprite::create("res/ui/images/img_193.png");
            pulse->setPosition(img_VS_->getContentSize().width / 2, img_VS_->getContentSize().height / 2);
            // Even seconds shrink from 1.2 to 1 and odd ones grow from 1 to 1.2. Each pulse lasts
            // one second and starts at the size where the last one ended, so the countdown looks
            // like one steady beat.
            pulse->setScale(n % 2 == 0 ? 1.2f : 1.0f);
            img_VS_->addChild(pulse, 2);
            pulse->runAction(engine::sequence(engine::scaleTo(1, n % 2 == 0 ? 1.0f : 1.2f), engine::removeSelf()));
        }
    } else {
        lbl_time_->setVisible(false);
        auto go = engine::ui::Sprite::create("res/ui/images/img_204.png");
        go->setPosition(img_VS_->getContentSize().width / 2, img_VS_->getContentSize().height / 2);
        go->setScale(0.2f);
        img_VS_->addChild(go, 3);
        go->runAction(engine::sequence(engine::easeBackOut(engine::scaleTo(0.6f, 1)), engine::removeSelf()));
    }
}

void BattleUI::showNextBattleWith() {
    // The last second of the rest takes the picture away and clears the count, so the next rest
    // can make a new one.
    if (waitCount == 1) {
        if (nextBattle) nextBattle->removeFromParent();
        nextBattle = nullptr;
        nextBattleCount = 0;
        if (nextUserBattle) mumbattleStart = 0;
        return;
    }
    // The count works as a latch: the picture is chosen on the first call of a rest, and further
    // ticks leave it alone.
    if (nextBattleCount != 0) return;
    std::string image = "res/ui/images/img_193.png";
    if (nextUserBattle) {
        const std::string& t = nextUserBattle->type;
        image = (t == "pvb" || t == "pva" || t == "pvt") ? "res/ui/images/img_194.png" : "res/ui/images/img_202.png";
    }
    if (nextBattle) nextBattle->removeFromParent();
    nextBattle = engine::ui::Sprite::create(image);
    nextBattle->setPosition(img_VS_->getContentSize().width / 2, img_VS_->getContentSize().height / 2);
    img_VS_->addChild(nextBattle, 1);
    nextBattleCount = 1;
    if (nextUserBattle) {
        mumbattleStart = 0;
    } else {
        // A normal fight's countdown pulses instead.
        nextBattle->setVisible(false);
        mumbattleStart = 1;
    }
}

void BattleUI::showBattleTips(bool show) {
    UICommon::setVisible(btn_tips_, show);
    // The old animation is stopped and the scale reset first, so repeated calls do not stack
    // pulses or leave the mark enlarged.
    img_mark_->stopAllActions();
    img_mark_->setScale(1);
    if (show)
        img_mark_->runAction(
            engine::repeatForever(engine::sequence(engine::scaleTo(0.6f, 1.3f), engine::scaleTo(0.6f, 1))));
}

}  // namespace game
