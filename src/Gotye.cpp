/*
 * Bridges the voice service to the battle screen's chat. init binds one handler per event kind,
 * login resets the play and send flags, and the talk, play and download calls are requests whose
 * results arrive later as events. A recorded clip comes back through SendMessage and goes to the
 * chat only while doSend holds. A clip to be heard is downloaded first, then played, with the game
 * music silenced from PlayStart to PlayStop.
 */
#include "src/Gotye.h"

#include "src/Client.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Main.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Chat.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"

namespace game {

using engine::VoiceEvent;
using engine::VoiceEventKind;

Gotye::Gotye(Client& client) : client_(client) {}

Gotye::~Gotye() { client_.engine().voice().clearDelegates(); }

void Gotye::init() {
    if (isInited) return;
    const auto& s = client_.settings();
    if (!client_.engine().voice().init(s.voiceAppKey, s.voicePackage)) cclog("Gotye: the voice service did not start");
    bindEvents();
    isInited = 1;
}

void Gotye::bindEvents() {
    auto& voice = client_.engine().voice();
    // Looked up anew at each event, so no handler keeps a pointer to a battle screen that has
    // closed; each use tests for null.
    auto battle = [this]() -> BattleUI* { return client_.gameUI().findScreen<BattleUI>(); };
    voice.registerDelegate(VoiceEventKind::Login, [this, battle](const VoiceEvent&) {
        if (BattleUI* b = battle()) b->switchChatMode(b->inChatMode);
    });
    voice.registerDelegate(VoiceEventKind::StopTalk, [this](const VoiceEvent& e) {
        stop_code = e.code;
        if (e.code == engine::kVoiceTooShort)
            client_.messageManager().show("Time too short");
        else if (e.code == engine::kVoiceNoMicrophone)
            client_.messageManager().show("Turn On the Microphone");
        // Runs whatever the code was, so a recording that failed also brings the music back.
        startMusic();
    });
    voice.registerDelegate(VoiceEventKind::PlayStart, [this](const VoiceEvent&) {
        if (client_.gameUI().configure.music == 1) stopAllGameMusic(client_);
        playStart = true;
    });
    voice.registerDelegate(VoiceEventKind::PlayStop, [this, battle](const VoiceEvent&) {
        startMusic();
        playStart = false;
        if (BattleUI* b = battle(); b && b->chatUI) b->chatUI->returnPlay();
    });
    voice.registerDelegate(VoiceEventKind::SendMessage, [this, battle](const VoiceEvent& e) {
        if (!doSend) {
            client_.messageManager().show("Cancel");
            return;
        }
        if (BattleUI* b = battle(); b && b->chatUI) b->chatUI->doSendMsg3(e.url, e.milliseconds);
    });
    // Second half of downLoadMedia: the clip plays only once its file path is known.
    voice.registerDelegate(VoiceEventKind::DownloadMedia,
                           [this](const VoiceEvent& e) { client_.engine().voice().playMessage(e.path); });
}

void Gotye::login() {
    auto& voice = client_.engine().voice();
    voice.login(std::to_string(client_.user().uid));
    voice.clearAudios();
    playStart = false;
    doSend = true;
}

void Gotye::logout() { client_.engine().voice().logout(); }

void Gotye::startTalk() { client_.engine().voice().startTalk(); }

void Gotye::stopTalk() { client_.engine().voice().stopTalk(false); }

void Gotye::stopPlay() { client_.engine().voice().stopPlayMessage(); }

void Gotye::downLoadMedia(const std::string& url, int) { client_.engine().voice().downloadMedia(url); }

void Gotye::startMusic() {
    // The stored text goes through jnum, so text that is not a number reads as 0 and stops the
    // music. playGameMusic tests configure.music as well: bg2 starts only when both are 1.
    if (jnum(json(client_.engine().store().getStringForKey("music"))) == 1)
        playGameMusic(client_, "bg2");
    else
        stopAllGameMusic(client_);
}

}  // namespace game
