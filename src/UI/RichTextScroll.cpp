/*
 * Keeps a chat log as two parallel deques, the drawn lines in richtextlist and their records in
 * richtextlistData, where the same index means the same line. appendText adds to both, drops the
 * oldest from both and lets layout move the lines and the scroll position. A tap is turned into a
 * 1-based line index in touchIndex, with 0 for none, and handlerTouch uses it up, at once or after
 * a playing clip has stopped. Playing a voice line marks it as played and swaps its bubble element
 * step by step through a timer held in its record.
 */
#include "src/UI/RichTextScroll.h"

#include "src/Functions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/Gotye.h"
#include "src/Json.h"
#include "src/Platform.h"
#include "src/UI/Dialog/ChatRecent.h"
#include "src/UI/DialogManager.h"
#include "src/UI/MessageManager.h"

namespace game {

namespace {

constexpr int kBubbleSeconds = 20;
constexpr float kBubbleHeight = 38;
constexpr double kEffectStep = 0.5;

// The speaker frames 1..3 of an unplayed and a played bubble, and their backgrounds.
constexpr const char* kSpeaker[2][3] = {
    {"res/ui/images/img_325_02.png", "res/ui/images/img_325_03.png", "res/ui/images/img_325_04.png"},
    {"res/ui/images/img_326_02.png", "res/ui/images/img_326_03.png", "res/ui/images/img_326_04.png"}};
constexpr const char* kBubble[2] = {"res/ui/images/img_325_01.png", "res/ui/images/img_326_01.png"};

float topOf(const engine::ui::RichText& line) { return line.getPosition().y; }

}  // namespace

RichTextScroll::RichTextScroll(Client& client, std::shared_ptr<engine::ui::ScrollView> scrollView, bool canScroll)
    : ui(std::move(scrollView)), client_(client) {
    ui->setBounceEnabled(canScroll);
    ui->setDirection(canScroll ? engine::ui::ScrollDirection::Vertical : engine::ui::ScrollDirection::None);
    contentHeight = ui->getContentSize().height;
    ui->setInnerContainerSize(ui->getContentSize());
    // Lines draw inside their own boxes: only those in sight are walked.
    ui->getInnerContainer()->setChildCullingEnabled(true);
}

RichTextScroll::~RichTextScroll() = default;

void RichTextScroll::appendText(const ChatLineData& data, const RichElements& runs) {
    richtextlistData.push_back({data, runs, Timer()});
    // The new record is already in, so at 501 records there are 500 drawn lines, and the front of
    // both deques is the same oldest line. Its height leaves the total before the line goes.
    if (richtextlistData.size() > kMaxLine) {
        auto& oldest = richtextlist.front();
        totalRichtextsHeight -= oldest->getContentSize().height;
        oldest->removeFromParent();
        richtextlist.pop_front();
        richtextlistData.pop_front();
    }

    const float width = ui->getContentSize().width;
    auto line = engine::ui::RichText::create();
    line->ignoreContentAdaptWithSize(false);
    line->setContentSize({width, 0});
    line->setAnchorPoint({0, 1});
    line->setTouchEnabled(false);
    // Content y grows upwards and a line is anchored at its top left, so a new line starts where
    // the last one ends: below a line with top 400 and height 30 it starts at 370.
    const float top = richtextlist.empty()
                          ? contentHeight
                          : topOf(*richtextlist.back()) - richtextlist.back()->getContentSize().height;
    line->setPosition(0, top);
    // The logs stand on a dark page: black runs read in the alert colour.
    for (const auto& run : runs)
        if (run) line->pushBackElement(onDarkGround(run));
    // The bubble goes in after all the runs; setBubble finds it by that position.
    if (data.isVoice()) {
        line->pushBackElement(engine::ui::RichElementCustomNode::create(
            2, {255, 255, 255}, 255, getSayIcon(static_cast<double>(data.time) / 1000, data.isSayed, 3)));
        line->setTouchEnabled(true);
    }
    // Each line is a block of its own: a closing line break would only add an
    // empty row below it.
    line->formatText();
    ui->addChild(line);
    richtextlist.push_back(line);
    // The height is taken after formatText, which lays the runs out at the fixed width.
    totalRichtextsHeight += line->getContentSize().height;
    layout();
}

// Moves all lines so that the first one touches the top of the content again. With a view of 400
// and lines of 390 in total, a new line of 30 makes the content 420 high; the first top is still
// 400, so d is 20 and the newest line, which ended at -20, now ends at 0.
void RichTextScroll::layout() {
    // Read before the resize, so it is the position the player was looking at; y 0 means the
    // bottom of the content is in view.
    const engine::Vec2 at = ui->getInnerContainerPosition();
    follow = at.y == 0;
    const float viewHeight = ui->getContentSize().height;
    const float innerHeight = std::max(totalRichtextsHeight, viewHeight);
    ui->setInnerContainerSize({ui->getContentSize().width, innerHeight});
    engine::Vec2 target = at;
    const float d = richtextlist.empty() ? 0 : innerHeight - topOf(*richtextlist.front());
    if (d > 0) {
        for (auto& line : richtextlist) line->setPositionY(topOf(*line) + d);
        // Scrolled up, the lines in sight stay where they were.
        if (!follow && at.y - d >= viewHeight - innerHeight) target.y = at.y - d;
    }
    if (follow) target = {0, 0};
    ui->setInnerContainerPosition(target);
}

// --- taps

std::size_t RichTextScroll::getTouchItem(float y) const {
    // The search runs from the oldest line down, so a height on the edge shared by two lines goes
    // to the upper one.
    for (std::size_t i = 0; i < richtextlist.size(); ++i) {
        const auto& line = *richtextlist[i];
        const float top = std::ceil(topOf(line));
        const float bottom = std::ceil(topOf(line) - line.getContentSize().height);
        if (y >= bottom && y <= top) return i + 1;
    }
    return 0;
}

void RichTextScroll::setTouchTarget(engine::Vec2 point, const std::vector<std::string>& ids) {
    recentIds = ids;
    touchIndex = 0;
    if (point.y > 0 && point.y <= kTapBand)
        touchIndex = getTouchItem(std::ceil(point.y) - std::ceil(ui->getInnerContainerPosition().y));
    Gotye& gotye = client_.gotye();
    if (client_.platform().useGotye() && gotye.playStart) {
        // The stop's report runs the pending tap (Chat::returnPlay).
        gotye.stopPlay();
        // touchIndex stays set here, so that handlerTouch still finds the tap after the stop.
        return;
    }
    handlerTouch();
}

void RichTextScroll::handlerTouch() {
    if (touchIndex == 0 || touchIndex > richtextlistData.size()) {
        touchIndex = 0;
        return;
    }
    const std::size_t index = touchIndex;
    // Cleared before acting, so one tap is acted on once.
    touchIndex = 0;
    LineRecord& record = richtextlistData[index - 1];
    if (client_.platform().useGotye() && record.data.isVoice()) {
        client_.gotye().downLoadMedia(record.data.url, static_cast<int>(index));
        // Set before the animation starts, since setBubble picks the played images by this flag.
        record.data.isSayed = 1;
        showChatEffect(index);
        return;
    }
    if (!client_.dialogManager().getVisibleDialogs().empty()) return;
    if (recentIds.empty())
        client_.messageManager().show("No threads");
    else
        client_.dialogManager().showDialog<ChatRecent>(recentIds);
}

void RichTextScroll::stopAndExit(Client& client) {
    if (!client.platform().useGotye()) return;
    client.gotye().logout();
    client.gotye().stopPlay();
}

// --- the voice bubble

engine::NodePtr RichTextScroll::getSayIcon(double seconds, int isSayed, int frame) {
    // Part seconds round up, and the clamp limits the bubble's width: 3.2 seconds show as 4' in a
    // bubble 115 wide, while 20 and more show as 20' at 195. The label ends 20 short of the right
    // edge in each case.
    const int n = std::clamp(static_cast<int>(std::ceil(seconds)), 0, kBubbleSeconds);
    const int played = isSayed == 1 ? 1 : 0;
    const float width = static_cast<float>(95 + 5 * n);
    auto bubble = engine::ui::Layout::create();
    bubble->setContentSize({width, kBubbleHeight});

    auto ground = engine::ui::ImageView::create(kBubble[played]);
    ground->setScale9Enabled(true);
    ground->setCapInsets({40, 17, 1, 1});
    ground->setAnchorPoint({0, 0});
    ground->setContentSize({width, kBubbleHeight});
    bubble->addChild(ground);

    auto label = engine::ui::Text::create(fmt::format("{}'", n), "", 25);
    label->setTextColor(played ? engine::Color4B{104, 104, 104, 255} : engine::Color4B{255, 255, 255, 255});
    label->setAnchorPoint({1, 0});
    label->setPosition(static_cast<float>(75 + 5 * n), 5);
    bubble->addChild(label, 1);

    auto speaker = engine::ui::ImageView::create(kSpeaker[played][std::clamp(frame, 1, 3) - 1]);
    speaker->setAnchorPoint({0, 0.5f});
    speaker->setPosition(5, kBubbleHeight / 2);
    bubble->addChild(speaker, 1);
    return bubble;
}

void RichTextScroll::setBubble(std::size_t index, int frame) {
    // Index 0 is what showChatEffect passes for a line that has left the log.
    if (index == 0 || index > richtextlist.size()) return;
    auto& line = *richtextlist[index - 1];
    const LineRecord& record = richtextlistData[index - 1];
    std::size_t at = 0;
    // appendText skipped null runs, so only the others count: three runs with one null put the
    // bubble at element 2.
    for (const auto& run : record.arg) at += run ? 1 : 0;
    const auto& elements = line.getElements();
    if (at >= elements.size() || elements[at]->getType() != engine::ui::RichElementType::CustomNode) return;
    line.removeElement(at);
    line.insertElement(engine::ui::RichElementCustomNode::create(
                           2, {255, 255, 255}, 255,
                           getSayIcon(static_cast<double>(record.data.time) / 1000, record.data.isSayed, frame)),
                       at);
    // A frame change keeps the bubble's size, so layout is not run again.
    line.formatText();
}

void RichTextScroll::showChatEffect(std::size_t index) {
    LineRecord& record = richtextlistData[index - 1];
    const long long seconds = whole(static_cast<double>(record.data.time) / 1000);
    // Two steps a second, between 1 and 6: a clip of 2000 ms gets 4 steps, one of 5000 ms gets 6
    // and so stops moving after 3 seconds.
    const int steps = static_cast<int>(std::max<long long>(1, seconds > 3 ? 6 : 2 * seconds));
    // The line is found again at each step: older lines may have left meanwhile.
    const ChatLineData* data = &record.data;
    // Records are compared by address, because adding at the back and removing at the front of a
    // deque leaves references to the others valid, while their indexes shift.
    auto find = [this, data]() -> std::size_t {
        for (std::size_t i = 0; i < richtextlistData.size(); ++i)
            if (&richtextlistData[i].data == data) return i + 1;
        return 0;
    };
    auto counter = std::make_shared<int>(1);
    record.effect = client_.scheduler().countdown(
        kEffectStep, steps,
        [this, counter, find](int) {
            ++*counter;
            // The counter starts at 1 and is raised first, so the frames run 3, 1, 2 and round
            // again; the end callback leaves frame 3, the one a new line shows.
            setBubble(find(), *counter % 3 + 1);
        },
        [this, find] { setBubble(find(), 3); });
}

}  // namespace game
