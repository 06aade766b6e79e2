/*
 * Shows three switches and keeps them in step with the client's key-value store. onCreate builds
 * the rows, and onShow then reads the stored values into the boxes and the temp fields. Music and
 * effect taps go straight through their setters, while a chat tap changes only tempchat until save
 * runs.
 */
#include "src/UI/Dialog/SoundInfo.h"

#include <string>

#include "engine/ui/Controls.h"
#include "engine/ui/Layout.h"
#include "src/Client.h"
#include "src/Json.h"
#include "src/Main.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Chat.h"
#include "src/UI/GameUI.h"

namespace game {

void SoundInfo::onCreate() {
    // The rows take the touches; their boxes only show the state.
    auto row = [this](const char* name) {
        auto panel = ui.layout(name);
        panel->setTouchEnabled(true);
        UiDelegate check = loadRow(kCheckLayout);
        engine::Size size = panel->getContentSize();
        // The box sits 50 from the right edge at half height: a 600 by 80 row puts it at (550,
        // 40).
        check.nativeUI->setPosition(size.width - 50, size.height / 2);
        panel->addChild(check.nativeUI);
        auto box = UiDelegate(panel).checkBox("checkbox");  // the cell is the box itself
        box->setTouchEnabled(false);
        return box;
    };
    sound_ = row("row_sound1");
    effect_ = row("row_sound2");
    chat_ = row("row_chat");
    onClick("row_sound1", [this] { setMusic(sound_->isSelected() ? 0 : 1); });
    onClick("row_sound2", [this] { setEffect(effect_->isSelected() ? 0 : 1); });
    onClick("row_chat", [this] {
        const bool ticked = !chat_->isSelected();
        chat_->setSelected(ticked);
        // The key is disableChat, so the value is the reverse of the tick: ticked gives 0.
        tempchat = ticked ? 0 : 1;
    });
    onClick("btn_save", [this] { save(); });
    onClick("btn_cancel", [this] {
        // Going through the setters brings back the stored value, the live configuration and the
        // playback together.
        setEffect(tempeffect);
        setMusic(tempsound);
        close();
    });
}

int SoundInfo::stored(const char* key) const {
    // The store holds text; wrapping it as a JSON string leaves the conversion to jint.
    return static_cast<int>(jint(json(client_.engine().store().getStringForKey(key))));
}

void SoundInfo::onShow() {
    tempchat = stored("disableChat");
    chat_->setSelected(tempchat == 0);
    tempsound = stored("music");
    sound_->setSelected(tempsound == 1);
    tempeffect = stored("effect");
    effect_->setSelected(tempeffect == 1);
}

void SoundInfo::setMusic(int on) {
    sound_->setSelected(on == 1);
    client_.engine().store().setStringForKey("music", std::to_string(on));
    client_.gameUI().configure.music = on;
    if (on == 1)
        playGameMusic(client_, "bg2");
    else
        stopAllGameMusic(client_);
}

void SoundInfo::setEffect(int on) {
    effect_->setSelected(on == 1);
    client_.engine().store().setStringForKey("effect", std::to_string(on));
    client_.gameUI().configure.effect = on;
    if (on != 1) stopAllGameEffect(client_);
}

void SoundInfo::save() {
    // An unchanged choice skips both the write and the chat setup.
    if (tempchat != stored("disableChat")) {
        client_.engine().store().setStringForKey("disableChat", std::to_string(tempchat));
        if (auto* battle = client_.gameUI().findScreen<BattleUI>(); battle && battle->chatUI)
            battle->chatUI->chatSetup(tempchat);
    }
    close();
}

}  // namespace game
