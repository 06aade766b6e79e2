#pragma once
// Sprite sheets (.plist frame atlases) and the frame-stepping animation that
// plays them on an ImageView or Sprite. A sheet that is missing or unreadable
// loads no frames, and an animation over unknown frames leaves the image as
// it is.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Types.h"

namespace engine::ui {

struct SpriteFrame {
    std::string name;
    std::string texture;   // image name of the sheet
    Rect rect;             // in the sheet image, pixels from its top-left
    bool rotated = false;  // stored turned 90 degrees clockwise in the sheet
    Vec2 offset;           // of the trimmed rect's centre from the original's
    Size originalSize;     // before trimming
};

// Frames of an Apple XML plist sheet (formats 0-3), texture names resolved
// next to the sheet; nullopt when the text is not such a sheet.
std::optional<std::vector<SpriteFrame>> parseSpriteSheet(std::string_view xml, const std::string& plistName);

class SpriteFrameCache {
public:
    using Reader = std::function<std::optional<std::string>(const std::string& name)>;
    explicit SpriteFrameCache(Reader reader) : reader_(std::move(reader)) {}

    // Loads the frames of a sheet once; false when it is missing or malformed.
    bool addSpriteFramesWithFile(const std::string& plistName);
    bool isLoaded(const std::string& plistName) const { return loaded_.count(plistName) > 0; }
    // Looks the name up as given, then with ".png" added.
    const SpriteFrame* getSpriteFrame(std::string_view name) const;
    void addSpriteFrame(SpriteFrame frame);
    void removeAll();

private:
    Reader reader_;
    std::map<std::string, SpriteFrame, std::less<>> frames_;
    std::set<std::string> loaded_;
};

struct FrameAnimationSpec {
    std::string plist;   // the sheet to load first; may be empty when already loaded
    std::string format;  // frame name with one integer field: "new_%02d", "Light_%03d.png"
    int first = 1;       // number of the first frame
    int count = 1;
    float fps = 10;
    int loops = 0;                // 0 = forever
    bool removeWhenDone = false;  // only for a finite number of loops
};

class SpriteSheetAnimation {
public:
    // The action to run on the target image; loads the sheet if needed.
    static ActionPtr create(const FrameAnimationSpec& anim);
    // One pass over the frames, usable in a sequence.
    static FiniteActionPtr createOnce(const FrameAnimationSpec& anim);
    // The format with its integer field ("%d", "%02d", ...) replaced by `index`.
    static std::string frameName(std::string_view format, int index);
};

}  // namespace engine::ui
