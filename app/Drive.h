#pragma once
// `--drive FILE`: a script of player actions run against the real program,
// one command a line:
//   tap NAME      touch the front-most visible widget of that name
//   type TEXT     type into the text field that has the keyboard
//   key back      the back key
//   wait SECONDS  let the game run
//   expect NAME   wait up to 10 s for a visible widget of that name
//   shot FILE     write a PNG of the screen
//   text NAME     log "text NAME: " and the widget's visible text; for a
//                 list or scroll view, one such line for each line in sight
//   # ...         a comment (blank lines too are skipped)
// The whole file is read first: a bad line stops the program before it runs
// (status 2). A step that cannot be done logs why and what is shown, and the
// program ends with status 3; when every line ran, with status 0.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace app {

struct DriveStep {
    enum class Kind { Tap, Type, Back, Wait, Expect, Shot, Text } kind;
    std::string arg;
    double seconds = 0;
    int line = 0;
};

struct DriveScript {
    std::string file;
    std::vector<DriveStep> steps;
};

// Reads and checks a script; the error names the file and the line.
struct ParsedDrive {
    std::optional<DriveScript> script;
    std::string error;
};
ParsedDrive parseDriveScript(const std::string& text, const std::string& file);
ParsedDrive loadDriveScript(const std::filesystem::path& file);

// What a script needs of the program beside the engine.
struct DriveHost {
    std::function<void()> back;
    // Empty on success, else why the PNG was not written.
    std::function<std::string(const std::filesystem::path&)> shot;
};

class Driver {
public:
    static constexpr double kExpectTimeout = 10;

    Driver(DriveScript script, engine::Engine& engine, DriveHost host);

    // Runs after each frame: the steps that can run now. A tap touches in one
    // frame and lifts in the next, as a finger does.
    void afterFrame();
    bool finished() const { return status_.has_value(); }
    // 0 when every line ran, 3 when one failed; nullopt while running.
    std::optional<int> status() const { return status_; }

private:
    // True when the step is done; false to try again after the next frame.
    bool run(const DriveStep& step);
    void fail(const DriveStep& step, const std::string& why);
    std::string where(const DriveStep& step) const;

    DriveScript script_;
    engine::Engine& engine_;
    DriveHost host_;
    std::size_t next_ = 0;
    double stepStarted_ = -1;           // when the current waiting step began
    std::optional<engine::Vec2> lift_;  // a tap's touch, lifted next frame
    std::optional<int> status_;
};

}  // namespace app
