/*
 * Packs and reads the chat's bytes in one string. Writers append at its end and return the buffer
 * so that calls chain; readers call need() before they move the position, so a read that throws
 * leaves it where it was. Position 1 is string index 0, hence the `_pos - 1` in the readers.
 */
#include "src/ByteArray2.h"

#include <stdexcept>

namespace game {

void ByteArray2::init() {
    _buf.clear();
    _pos = 1;
}

void ByteArray2::discardRead() {
    _buf.erase(0, _pos > _buf.size() ? _buf.size() : _pos - 1);
    _pos = 1;
}

void ByteArray2::need(std::size_t n) const {
    if (_pos < 1 || getAvailable() < n) throw std::out_of_range("chat buffer: read past the end");
}

std::int32_t ByteArray2::readInt() {
    need(4);
    const auto* p = reinterpret_cast<const unsigned char*>(_buf.data() + _pos - 1);
    _pos += 4;
    const std::uint32_t u = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
                            std::uint32_t{p[3]};
    return static_cast<std::int32_t>(u);
}

std::string ByteArray2::readStringUShort() {
    need(2);
    const auto* p = reinterpret_cast<const unsigned char*>(_buf.data() + _pos - 1);
    const std::size_t count = (std::size_t{p[0]} << 8) | std::size_t{p[1]};
    // Covers the count and the text together, before anything is consumed. With the position at 1,
    // the text starts at index 2, behind the two count bytes, which is `_pos + 1`.
    need(2 + count);
    std::string s = _buf.substr(_pos + 1, count);
    _pos += 2 + count;
    return s;
}

ByteArray2& ByteArray2::writeInt(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    const char bytes[4] = {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
                           static_cast<char>(u)};
    _buf.append(bytes, 4);
    return *this;
}

ByteArray2& ByteArray2::writeStringUShort(std::string_view s) {
    if (s.size() > 0xFFFF) throw std::length_error("chat buffer: a string of more than 65535 bytes");
    const char count[2] = {static_cast<char>(s.size() >> 8), static_cast<char>(s.size())};
    _buf.append(count, 2);
    _buf.append(s);
    return *this;
}

std::string ByteArray2::tostring() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(_buf.size() * 3);
    for (unsigned char c : _buf) {
        // Bytes 05 ff come out as " 5 ff": a value below 16 is padded with a space, not a zero.
        if (!out.empty()) out += ' ';
        out += c < 16 ? ' ' : kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

}  // namespace game
