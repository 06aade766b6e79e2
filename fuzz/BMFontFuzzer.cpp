// Bitmap font .fnt files: parse, then measure the input itself as a line.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ui/BMFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto font = engine::ui::parseBMFont(text, "res/fonts/fuzz.fnt");
    if (!font) return 0;
    (void)font->lineWidth(text);
    (void)font->lineWidth(text.substr(0, 64));
    return 0;
}
