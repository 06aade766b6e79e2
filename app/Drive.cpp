/*
 * Turns a script's text into checked steps and plays them against the running engine, a few per
 * frame. Parsing stops at the first bad line and then hands out no script, so a Driver built from
 * a parsed script holds only steps whose arguments passed. Between frames the Driver keeps its
 * position, the start time of the current step and a touch waiting to be lifted. afterFrame()
 * moves through the steps, run() does one and says whether to go on, and fail() sets the status
 * that ends everything.
 */
#include "app/Drive.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/ui/WidgetQuery.h"
#include "engine/ui/TextField.h"

namespace app {
namespace {

// The press and its later lift must carry the same touch id to count as one tap.
constexpr int kTouch = 1;
constexpr std::size_t kMaxNamesShown = 120;

// Blanks inside the text stay. Stripping '\r' lets files with CRLF line ends parse like the
// others, and a line of blanks alone becomes empty.
std::string trim(std::string s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

ParsedDrive parseDriveScript(const std::string& text, const std::string& file) {
    ParsedDrive out;
    DriveScript script;
    script.file = file;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    // Captures by reference, so the message carries the number of the line being read. The script
    // is still unset in the returned copy.
    auto bad = [&](const std::string& why) {
        out.error = fmt::format("drive {}:{}: {}", file, line, why);
        return out;
    };
    while (std::getline(in, raw)) {
        ++line;
        std::string l = trim(raw);
        if (l.empty() || l[0] == '#') continue;
        // Only the first blank splits: "type hello world" gives the command "type" and the
        // argument "hello world". Without a blank, space is npos and substr takes the whole line
        // as the command.
        auto space = l.find_first_of(" \t");
        std::string cmd = l.substr(0, space);
        std::string arg = space == std::string::npos ? std::string() : trim(l.substr(space + 1));
        DriveStep step{DriveStep::Kind::Tap, arg, 0, line};
        if (cmd == "tap" || cmd == "expect" || cmd == "text" || cmd == "shot") {
            if (arg.empty()) return bad(fmt::format("{} needs a {}", cmd, cmd == "shot" ? "file" : "widget name"));
            // A file path may hold blanks, a widget name may not.
            if (cmd != "shot" && arg.find_first_of(" \t") != std::string::npos)
                return bad(fmt::format("{} takes one widget name, not \"{}\"", cmd, arg));
            step.kind = cmd == "tap"      ? DriveStep::Kind::Tap
                        : cmd == "expect" ? DriveStep::Kind::Expect
                        : cmd == "text"   ? DriveStep::Kind::Text
                                          : DriveStep::Kind::Shot;
        } else if (cmd == "type") {
            if (arg.empty()) return bad("type needs the text to type");
            step.kind = DriveStep::Kind::Type;
        } else if (cmd == "key") {
            if (arg != "back") return bad(fmt::format("unknown key \"{}\" (the one key is back)", arg));
            step.kind = DriveStep::Kind::Back;
        } else if (cmd == "wait") {
            char* end = nullptr;
            double s = std::strtod(arg.c_str(), &end);
            // The empty argument needs its own test, since strtod would read it as 0 with end on
            // the terminator. "5s" fails because end stops at the 's'; "nan" must be caught by
            // isfinite, as it passes both range comparisons.
            if (arg.empty() || *end != '\0' || !std::isfinite(s) || s < 0 || s > 3600)
                return bad(fmt::format("wait needs a number of seconds from 0 to 3600, not \"{}\"", arg));
            step.kind = DriveStep::Kind::Wait;
            step.seconds = s;
        } else {
            return bad(fmt::format("unknown command \"{}\" (tap, type, key, wait, expect, shot, text)", cmd));
        }
        script.steps.push_back(std::move(step));
    }
    // Set only after the last line passed. A file of comments gives a script with no steps, which
    // the Driver ends with status 0 on its first frame.
    out.script = std::move(script);
    return out;
}

ParsedDrive loadDriveScript(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ParsedDrive out;
        out.error = fmt::format("drive {}: cannot read the file", file.string());
        return out;
    }
    std::stringstream s;
    s << in.rdbuf();
    return parseDriveScript(s.str(), file.string());
}

Driver::Driver(DriveScript script, engine::Engine& engine, DriveHost host)
    : script_(std::move(script)), engine_(engine), host_(std::move(host)) {}

std::string Driver::where(const DriveStep& step) const { return fmt::format("drive {}:{}", script_.file, step.line); }

// Besides logging, this sets the status that stops afterFrame() now and on later frames. A step
// that fails returns false from run(), so next_ stays on it.
void Driver::fail(const DriveStep& step, const std::string& why) {
    std::string shown;
    if (auto scene = engine_.director().getRunningScene()) {
        std::vector<std::string> names = engine::ui::visibleNames(*scene);
        for (std::size_t i = 0; i < names.size() && i < kMaxNamesShown; ++i) shown += (i ? ", " : "") + names[i];
        if (names.size() > kMaxNamesShown) shown += fmt::format(", ... ({} in all)", names.size());
    }
    engine::logLine(fmt::format("{}: {}; shown: {}", where(step), why, shown.empty() ? "nothing named" : shown));
    status_ = 3;
}

// Steps that finish at once run back to back in one frame; a tap, an unfinished wait or an unmet
// expect ends the frame's turn.
void Driver::afterFrame() {
    if (status_) return;
    if (lift_) {
        engine_.touches().touchEnded(kTouch, *lift_);
        lift_.reset();
        return;  // the lift is handled in the next frame, before the next step
    }
    while (next_ < script_.steps.size() && !status_) {
        const DriveStep& step = script_.steps[next_];
        // Stamped on the first try only, so retries in later frames measure from the same moment.
        // The reset to -1 below makes the next step take its own time.
        if (stepStarted_ < 0) stepStarted_ = engine_.clock().now();
        if (!run(step)) return;
        stepStarted_ = -1;
        ++next_;
        // A tap run in frame 1 is lifted in frame 2, and the next step runs in frame 3. When the
        // tap is the last step, the status also waits until frame 3, so the lift is still handled.
        if (lift_) return;  // a tap ends its frame
    }
    if (!status_ && next_ >= script_.steps.size()) {
        engine::logLine(fmt::format("drive {}: every line ran", script_.file));
        status_ = 0;
    }
}

bool Driver::run(const DriveStep& step) {
    engine::ScenePtr scene = engine_.director().getRunningScene();
    // With no running scene each lookup finds nothing, as if the widget were not there.
    auto find = [&](const std::string& name) { return scene ? engine::ui::findFrontVisible(*scene, name) : nullptr; };
    switch (step.kind) {
        case DriveStep::Kind::Tap: {
            engine::NodePtr n = find(step.arg);
            if (!n) {
                fail(step, fmt::format("no visible widget named {} to tap", step.arg));
                return false;
            }
            engine::Size s = n->getContentSize();
            // Aims at the middle: a 100 by 40 widget is touched at its local point (50, 20),
            // turned into world coordinates. The lift reuses this stored point, even if the widget
            // has moved or gone by then.
            engine::Vec2 p = n->convertToWorldSpace({s.width / 2, s.height / 2});
            engine_.touches().touchBegan(kTouch, p);
            lift_ = p;
            return true;
        }
        case DriveStep::Kind::Type:
            if (!engine::ui::ime::insertText(step.arg)) {
                fail(step, "no text field has the keyboard (tap one first)");
                return false;
            }
            return true;
        case DriveStep::Kind::Back:
            if (host_.back) host_.back();
            return true;
        case DriveStep::Kind::Wait:
            // Checked once a frame, so the wait can run over by up to a frame. "wait 0" passes on
            // its first try.
            return engine_.clock().now() - stepStarted_ >= step.seconds;
        case DriveStep::Kind::Expect:
            // Looks before testing the time, so a widget that turns up in the frame where the time
            // runs out still passes.
            if (find(step.arg)) return true;
            if (engine_.clock().now() - stepStarted_ >= kExpectTimeout)
                fail(step, fmt::format("no visible widget named {} after {} s", step.arg, kExpectTimeout));
            return false;
        case DriveStep::Kind::Shot: {
            std::string err = host_.shot ? host_.shot(step.arg) : "no screen";
            if (!err.empty()) {
                fail(step, fmt::format("screenshot {}: {}", step.arg, err));
                return false;
            }
            engine::logLine(fmt::format("{}: screenshot {}", where(step), step.arg));
            return true;
        }
        case DriveStep::Kind::Text: {
            engine::NodePtr n = find(step.arg);
            // A list or scroll view: the lines in sight, in order, one a log line.
            if (auto lines = n ? engine::ui::visibleLines(*n) : std::nullopt) {
                // An empty list still logs one line, so the log shows that the step ran.
                if (lines->empty()) engine::logLine(fmt::format("text {}: ", step.arg));
                for (const std::string& line : *lines) engine::logLine(fmt::format("text {}: {}", step.arg, line));
                return true;
            }
            // Reached when the widget is missing or has no lines to list; the failure message
            // tells a missing widget from one without text.
            std::optional<std::string> text = n ? engine::ui::visibleText(*n) : std::nullopt;
            if (!n || !text) {
                fail(step, n ? fmt::format("{} shows no text", step.arg)
                             : fmt::format("no visible widget named {}", step.arg));
                return false;
            }
            engine::logLine(fmt::format("text {}: {}", step.arg, *text));
            return true;
        }
    }
    return true;
}

}  // namespace app
