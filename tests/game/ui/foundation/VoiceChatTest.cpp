// The voice-chat wrapper as the game drives it: started once, signed in at
// every entry, signed out on leaving, and the service's events turned into
// what the player sees and hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/Gotye.h"
#include "src/Platform.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "tests/support/Fixtures.h"

using namespace testing_support;
using engine::VoiceEvent;
using engine::VoiceEventKind;

namespace {

// Drives the voice wrapper through a client that the fixture's constructor has already taken past
// sign-in and game entry, so a test body starts with the calls of that first entry recorded.
// Service events go in through event(), which runs a frame so the handler has acted before toasts,
// audio calls or the Gotye flags are read. The voice, audio and message records accumulate, so
// tests clear them just before the step they measure.
struct VoiceChat : ::testing::Test {
    explicit VoiceChat(const char* channel = "zolmios") : tc(options()) {
        toLogin(tc);
        // The channel must be set before enter(), because entering is what starts the service and
        // signs in.
        tc.client().platform().platformType = channel;
        enter();
    }
    static TestClientOptions options() {
        TestClientOptions o;
        o.settings.voiceAppKey = "0b8e5c1e-2f6a-4d8e-9c1a-3b5d7f9e1a2c";
        o.settings.voicePackage = "idle.voice";
        return o;
    }
    void enter() {
        signIn(tc);
        queueEntryReplies(tc);
        tc.client().gameUI().battle = {[] {}, [] {}, [] {}};
        enterGame(tc);
    }
    void leave() {
        // The two frames let work that the exit puts off to a later frame finish before the caller
        // reads the recorded calls.
        tc.client().gameUI().doExitGame();
        tc.frame();
        tc.frame();
    }
    // Delivers an event of the service and lets its handler run.
    void event(VoiceEventKind kind, int code = 0) { event(VoiceEvent::of(kind, code)); }
    // Takes the event by value, so the move uses up a copy and a test can send the same event
    // object twice.
    void event(VoiceEvent e) {
        tc.voice().send(std::move(e));
        tc.frame();
    }
    std::vector<std::string> toasts() { return floatingTexts(tc); }
    game::Gotye& gotye() { return tc.client().gotye(); }

    TestClient tc;
};

TEST_F(VoiceChat, StartsOnceSignsInAtEveryEntryAndSignsOutOnLeaving) {
    EXPECT_EQ(tc.voice().calls(), (std::vector<std::string>{"init 0b8e5c1e-2f6a-4d8e-9c1a-3b5d7f9e1a2c idle.voice",
                                                            "login 42", "clearAudios"}));
    EXPECT_EQ(gotye().isInited, 1);
    EXPECT_TRUE(gotye().doSend);

    tc.voice().clear();
    leave();
    EXPECT_EQ(tc.voice().calls(), (std::vector<std::string>{"logout", "stopPlayMessage"}));

    tc.voice().clear();
    // Both flags are set to the opposite of what entry leaves behind, so the checks below can pass
    // only if entering again resets them.
    gotye().doSend = false;
    gotye().playStart = true;
    toLogin(tc);
    enter();
    EXPECT_EQ(tc.voice().calls(), (std::vector<std::string>{"login 42", "clearAudios"})) << "no second start";
    EXPECT_TRUE(gotye().doSend);
    EXPECT_FALSE(gotye().playStart);
}

TEST_F(VoiceChat, TheEndOfARecordingSaysWhyItFailedAndRestoresTheMusic) {
    struct Case {
        int code;
        std::vector<std::string> toasts;
    };
    // Only the two named codes carry a text; 0 and a code without one, here 5, stay silent but
    // still bring the music back.
    const Case cases[] = {{engine::kVoiceTooShort, {"Time too short"}},
                          {engine::kVoiceNoMicrophone, {"Turn On the Microphone"}},
                          {0, {}},
                          {5, {}}};
    tc.store().setStringForKey("music", "1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Without this, the toast of the previous case could still be showing and be counted for
        // this one.
        tc.client().messageManager().purgeMessages();
        tc.audio().clear();
        event(VoiceEventKind::StopTalk, c.code);
        EXPECT_EQ(gotye().stop_code, c.code);
        EXPECT_EQ(toasts(), c.toasts);
        // Has to be an ASSERT, since front() on an empty list is undefined.
        ASSERT_FALSE(tc.audio().calls().empty());
        EXPECT_EQ(tc.audio().calls().front().op, "playBackgroundMusic");
    }
}

// A finished clip goes to the chat with its address and length while doSend
// holds (the chat, not connected here, says it sent nothing), and is dropped
// with "Cancel" after a cancel.
TEST_F(VoiceChat, AClipFinishedAfterACancelIsNotSentAndADownloadPlays) {
    auto sent = VoiceEvent::of(VoiceEventKind::SendMessage);
    sent.url = "http://voice.test/voice/1";
    sent.milliseconds = 2300;
    const std::string handedToChat =
        "voice clip http://voice.test/voice/1 (2300 ms) not sent: the chat is not connected";
    gotye().doSend = false;
    event(sent);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Cancel"});
    EXPECT_FALSE(tc.logged(handedToChat));

    tc.client().messageManager().purgeMessages();
    gotye().doSend = true;
    event(sent);
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(tc.logged(handedToChat));

    tc.voice().clear();
    gotye().downLoadMedia("http://voice.test/voice/1", 3);
    // The answer carries the address that was asked for, and its path is what reaches playMessage.
    auto got = VoiceEvent::of(VoiceEventKind::DownloadMedia);
    got.url = "http://voice.test/voice/1";
    got.path = "/tmp/clip-1.wav";
    event(got);
    EXPECT_EQ(tc.voice().calls(),
              (std::vector<std::string>{"downloadMedia http://voice.test/voice/1", "playMessage /tmp/clip-1.wav"}));
}

TEST_F(VoiceChat, PlaybackPausesMusicOnlyWhenItIsOnAndNeverTurnsItOn) {
    for (int music : {1, 0}) {
        SCOPED_TRACE(music);
        // The setting lives both as a string in the store and as a number in configure; they are
        // kept equal so the result does not depend on which one a handler reads.
        tc.store().setStringForKey("music", std::to_string(music));
        tc.client().gameUI().configure.music = music;
        tc.audio().clear();
        event(VoiceEventKind::PlayStart);
        EXPECT_TRUE(gotye().playStart);
        event(VoiceEventKind::PlayStop);
        EXPECT_FALSE(gotye().playStart);
        std::vector<std::string> ops;
        for (const auto& c : tc.audio().calls()) ops.push_back(c.op);
        if (music == 1) {
            ASSERT_FALSE(ops.empty());
            EXPECT_EQ(ops.front(), "stopBackgroundMusic");
            EXPECT_EQ(ops.back(), "playBackgroundMusic");
        } else {
            // With music off only a restart is ruled out; a stop call would still pass.
            EXPECT_EQ(std::count(ops.begin(), ops.end(), "playBackgroundMusic"), 0);
        }
    }
}

struct VoiceChatLocal : VoiceChat {
    VoiceChatLocal() : VoiceChat("local") {}
};

TEST_F(VoiceChatLocal, OnTheLocalChannelTheServiceIsNeitherStartedNorSignedIn) {
    // Nothing is cleared after the constructor, so the empty list covers entry as well as leaving,
    // logout included.
    leave();
    EXPECT_TRUE(tc.voice().calls().empty());
    EXPECT_EQ(gotye().isInited, 0);
}

}  // namespace
