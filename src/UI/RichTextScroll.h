#pragma once
// A chat log: a vertical scroll view of rich-text lines that keeps the newest
// 500, follows the newest line while the player looks at the bottom (and
// leaves the lines in sight where they are while the player looks further
// up), draws a voice bubble on voice lines and turns a tap into an action: a
// tap on a voice line plays its clip, a tap on any other line opens the
// channel's recent senders (ChatRecent).
//
// Adding a line lays out that line only and moves the others by one offset;
// drawing walks only the lines in sight.

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "src/Functions.h"
#include "src/Scheduler.h"

namespace engine::ui {
class RichText;
class ScrollView;
}  // namespace engine::ui

namespace game {

class Client;

// What a line is beside its runs: for a voice line the clip (its `time` above
// 0, in milliseconds); for any other line nothing.
struct ChatLineData {
    int isSayed = 0;  // 1 once played here
    std::string pathUrl;
    long long uid = 0;
    long long time = 0;
    std::string uname;
    std::string url;  // the clip's address, for the voice service only
    bool isVoice() const { return time > 0; }
};

class RichTextScroll {
public:
    static constexpr std::size_t kMaxLine = 500;
    // A tap counts at a height in the view above 0 and at most this.
    static constexpr float kTapBand = 532;

    // An empty log on the view; a scrolling one bounces at its ends.
    RichTextScroll(Client& client, std::shared_ptr<engine::ui::ScrollView> scrollView, bool canScroll);
    ~RichTextScroll();
    RichTextScroll(const RichTextScroll&) = delete;
    RichTextScroll& operator=(const RichTextScroll&) = delete;

    // One line at the bottom; past 500 lines the oldest goes. The runs may
    // stand in the other log as well.
    void appendText(const ChatLineData& data, const RichElements& runs);

    // A tap at `point` (the view's coordinates): the line there becomes the
    // pending tap, acted on at once, or after the clip that plays has stopped.
    void setTouchTarget(engine::Vec2 point, const std::vector<std::string>& recentIds);
    // Acts on the pending tap: plays a voice line's clip, else opens the kept
    // recent senders (or says there are none) unless a dialog is open.
    void handlerTouch();
    // Leaving the game: the voice service signs out and stops what plays.
    static void stopAndExit(Client& client);

    // A voice bubble of a clip of `seconds`, played or not, with speaker frame 1..3.
    static engine::NodePtr getSayIcon(double seconds, int isSayed, int frame);
    // The line (1-based) whose span holds height y of the content, or 0.
    std::size_t getTouchItem(float y) const;

    struct LineRecord {
        ChatLineData data;
        RichElements arg;
        Timer effect;  // the bubble's animation
    };

    std::shared_ptr<engine::ui::ScrollView> ui;
    std::deque<std::shared_ptr<engine::ui::RichText>> richtextlist;
    std::deque<LineRecord> richtextlistData;
    std::size_t maxLine() const { return richtextlist.size(); }
    float totalRichtextsHeight = 0;
    float contentHeight = 0;
    bool follow = true;
    std::size_t touchIndex = 0;
    std::vector<std::string> recentIds;

private:
    void layout();
    void showChatEffect(std::size_t index);
    // Puts a new bubble in place of the line's bubble element.
    void setBubble(std::size_t index, int frame);

    Client& client_;
};

}  // namespace game
