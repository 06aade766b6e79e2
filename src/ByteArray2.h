#pragma once
// The chat connection's byte buffer: packs packets for sending and is the
// receive buffer the frame reader walks. Integers are 32-bit signed
// big-endian; a string is a 16-bit unsigned big-endian byte count and that
// many bytes. The read position counts from 1 (the next byte to read).
// Writers only append at the end; readers only move the position, and raise
// an error instead of reading past the end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class ByteArray2 {
public:
    ByteArray2() { init(); }

    // Empties the buffer; position 1.
    void init();

    std::size_t getPos() const { return _pos; }
    void setPos(std::size_t p) { _pos = p; }
    const std::string& getBuf() const { return _buf; }
    // Appends received bytes at the end.
    void appendData(std::string_view bytes) { _buf.append(bytes); }
    // Moves the position by n bytes (back when negative).
    void offset(std::ptrdiff_t n) { _pos = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(_pos) + n); }
    // Bytes not yet read.
    std::size_t getAvailable() const { return _pos > _buf.size() ? 0 : _buf.size() - _pos + 1; }
    // Drops the bytes before the position, which becomes 1: a receive buffer
    // that stops inside a frame keeps only that frame.
    void discardRead();

    std::int32_t readInt();
    std::string readStringUShort();
    ByteArray2& writeInt(std::int32_t v);
    // A string longer than 65,535 bytes cannot be written (std::length_error).
    ByteArray2& writeStringUShort(std::string_view s);

    // The bytes as hexadecimal ("%2x" each, joined by spaces), for logs.
    std::string tostring() const;

private:
    void need(std::size_t n) const;

    std::string _buf;
    std::size_t _pos = 1;
};

}  // namespace game
