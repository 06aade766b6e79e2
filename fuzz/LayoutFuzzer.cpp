// Layout files: parse and check, then build the widget tree of whatever passed.
// A bad file may only end in LayoutError.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/FileUtils.h"
#include "engine/ui/Assets.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Images and fonts named in a layout resolve as in the game.
    static engine::FileUtils files(IDLE_RESOURCE_ROOT, std::filesystem::temp_directory_path());
    static auto resolve = [](const std::string& name) { return files.fullPathForFilename(name); };
    static engine::ui::FontCache fonts(resolve);
    static engine::ui::Assets assets(resolve);

    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json layout;
    try {
        layout = engine::ui::LayoutLoader::parse(text, "res/ui/fuzz.json");
    } catch (const engine::ui::LayoutError&) {
        return 0;
    }
    auto tree = engine::ui::LayoutLoader::build(layout);
    (void)tree->clone();
    return 0;
}
