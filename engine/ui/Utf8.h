#pragma once
// UTF-8 helpers for text widgets: code-point counting and cutting, and the
// character classes line breaking needs. Malformed bytes count as one code
// point each (U+FFFD), so no input makes a loop stall or read past the end.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at `pos` and advances `pos` past it.
char32_t next(std::string_view s, std::size_t& pos);
void append(std::string& out, char32_t cp);
std::size_t length(std::string_view s);
// Byte offset of code point number `index` (s.size() when past the end).
std::size_t offsetOf(std::string_view s, std::size_t index);
// The first `count` code points.
std::string_view prefix(std::string_view s, std::size_t count);

// Characters drawn twice as wide as Latin letters (CJK, kana, hangul,
// full-width forms); a line may break before or after any of them.
bool isWide(char32_t cp);
bool isSpace(char32_t cp);

}  // namespace engine::ui::utf8
