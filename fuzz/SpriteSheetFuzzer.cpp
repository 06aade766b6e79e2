// Sprite-sheet .plist files: a sheet that is not one reads as nullopt.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ui/Animation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    auto frames = engine::ui::parseSpriteSheet(xml, "res/anim/fuzz.plist");
    if (!frames) return 0;
    engine::ui::SpriteFrameCache cache({});
    for (auto& f : *frames) cache.addSpriteFrame(f);
    for (const auto& f : *frames) (void)cache.getSpriteFrame(f.name);
    return 0;
}
