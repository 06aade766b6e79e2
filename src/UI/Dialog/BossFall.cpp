/*
 * Fills one reused popup with the outcome of a fight and sizes it to fit. The text is gathered as
 * a flat list of coloured runs and line breaks, laid out in a single rich text, and then measured.
 * The final height is the larger of the estimate from heightFor and the height the laid-out lines
 * need; the frame, text panel and title all follow it.
 */
#include "src/UI/Dialog/BossFall.h"

#include <fmt/printf.h>

#include <algorithm>

#include "engine/ui/ImageView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Model/BattleLog.h"
#include "src/UI/Map.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr int kSize = 20;
constexpr float kTitleBand = 50;  // the title over the lines, with the margins
constexpr float kLine = 30;       // one line of the text
constexpr float kPad = 6;

}  // namespace

void BossFall::onCreate() {
    picture_ = ui.image("Image_2");
    title_ = ui.label("lbl_txt");
    text_ = ui.widget("pnl_txt");
    onClick(picture_, [this] {
        // Stops the fade and leaves the popup whole for its next show.
        root()->stopAllActions();
        root()->setOpacity(255);
        close();
    });
}

// Estimates the height before any text exists, so it must keep step with the lines onShow writes.
// A win with a kept gear, a sold one that gave essence, and a chest asks for 80 + 30 + 30 + 70 +
// 30 = 240. Any other result is a title alone, at 60.
float BossFall::heightFor(const BattleLogRecord& log, bool chest) {
    if (log.result != 1) return 60;
    float h = 80;
    if (!log.drops.empty()) h += 30;
    for (const DropEntry& d : log.drops) h += d.kind == 1 ? 30 : (d.essence != 0 ? 70 : 50);
    if (chest) h += 30;
    return h;
}

void BossFall::onShow(const BattleLogRecord& log, const FightReply& reply) {
    // The popup is reused, so the last fight's text has to go first.
    text_->removeAllChildren();
    RichElements runs;
    // The popup is dark: its plain words are in the alert colour.
    auto add = [&runs](std::string text, engine::Color3B colour = kAlertTextColor) {
        runs.push_back(RTE(std::move(text), kSize, colour));
    };
    auto br = [&runs] { runs.push_back(engine::ui::RichElementNewLine::create()); };

    if (log.result == 1) {
        title_->setString("You won in Boss Challenge");
        const User& user = client_.user();
        const ConfigData& cfg = client_.configData();
        // A space between the figures of the one line keeps them apart.
        add(fmt::sprintf("Exp+%s", numText(log.exp)));
        add(" ");
        add(fmt::sprintf("Gold+%s", numText(log.gold)));
        if (log.essence != 0) {
            add(" ");
            add(fmt::sprintf("Essence+%s", numText(log.essence)));
        }
        if (log.gems != 0) {
            add(" ");
            add(fmt::sprintf("Gem*%s", numText(log.gems)));
        }
        br();
        for (const DropEntry& d : log.drops) {
            // Kind 1 is gear that was kept, and its entry must carry the gear record, which is
            // dereferenced here. Other kinds were sold and are described by their grade, gold and
            // essence.
            if (d.kind == 1) {
                add("You got:");
                add("[" + user.getEquipName(*d.gear) + "]", User::starToColor(d.gear->star));
                br();
            } else {
                add("Sell ");
                add(fmt::sprintf("%s Gear", User::starToText(d.star)), User::starToColor(d.star));
                br();
                add(fmt::sprintf("You got: Gold*%s.", numText(d.gold)));
                br();
                if (d.essence != 0) {
                    add(fmt::sprintf("You got: Essence*%s", numText(d.essence)));
                    br();
                }
            }
        }
        if (reply.box != 0) {
            const RichElements chest = Map::chestRuns(cfg, reply.box, reply.boxitem, reply.boxcount, kSize, kAlertTextColor);
            runs.insert(runs.end(), chest.begin(), chest.end());
        }
    } else if (log.result == 0) {
        title_->setString("Failed");
    } else {
        title_->setString("Boss Retreated, Challege Failed");
    }

    // The height the content asks for; a line that wraps makes it taller.
    float height = heightFor(log, log.result == 1 && reply.box != 0);
    const float width = picture_->getContentSize().width;
    // The width is set before the text is built, since it decides where lines wrap. The height
    // here is provisional.
    text_->setContentSize({width - 4 * kPad, std::max(0.0f, height - kTitleBand)});
    if (!runs.empty()) {
        auto text = client_.uiCommon().createRichText(text_, runs);
        text->formatText();
        std::size_t lines = text->getLineCount();
        // The last break opens an empty line that should take no room. The test for zero comes
        // first because the count is unsigned and would wrap around.
        if (lines > 0 && runs.back()->getType() == engine::ui::RichElementType::NewLine) --lines;
        // A win with one kept gear is estimated at 140; if wrapping brings it to four lines, 50 +
        // 30 * 4 = 170 is used instead.
        height = std::max(height, kTitleBand + kLine * static_cast<float>(lines));
        text_->setContentSize({width - 4 * kPad, height - kTitleBand});
        // Placed by the panel's final height, so this has to follow the resize above.
        text->setPosition(0, text_->getContentSize().height);
    }
    root()->setContentSize({root()->getContentSize().width, height});
    picture_->setContentSize({width, height});
    title_->setPositionY(height - kPad);
}

}  // namespace game
