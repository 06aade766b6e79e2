/*
 * Converts between samples and WAV bytes, and replays a WAV file as if it were being recorded. The
 * small put and get helpers handle little-endian numbers for both directions. WavFileCapture
 * decodes its file on the first successful start, then each read works out from the clock how many
 * samples are due.
 */
#include "engine/platform/VoiceCapture.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

namespace {

void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}
std::uint32_t get32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    // Going through unsigned char stops bytes from 0x80 up from sign-extending over the others.
    // Callers must have checked that four bytes exist at `at`.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // An unreadable file gives an empty string, which decodeWav rejects as too short.
    return std::string(std::istreambuf_iterator<char>(in), {});
}
std::uint16_t get16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

}  // namespace

std::string encodeWav(const WavClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::string s;
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // The size counts what follows this field, 44 - 8 header bytes plus data: 3 samples make 6
    // data bytes, 42 here and a 50-byte file.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, 1);  // mono
    put32(s, static_cast<std::uint32_t>(clip.sampleRate));
    put32(s, static_cast<std::uint32_t>(clip.sampleRate * 2));
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    for (std::int16_t v : clip.samples) put16(s, static_cast<std::uint16_t>(v));
    return s;
}

std::optional<WavClip> decodeWav(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
    int channels = 0, bits = 0, rate = 0;
    bool pcm = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = get32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Subtracting avoids overflow from a huge size; the loop condition ensures body does not
        // pass the end.
        if (size > bytes.size() - body) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            pcm = get16(bytes, body) == 1;
            channels = get16(bytes, body + 2);
            rate = static_cast<int>(get32(bytes, body + 4));
            bits = get16(bytes, body + 14);
        } else if (id == "data") {
            // The format chunk must come before the data, or pcm is still false and the file is
            // refused.
            if (!pcm || bits != 16 || channels < 1 || rate <= 0) return std::nullopt;
            WavClip clip;
            clip.sampleRate = rate;
            // Rounds down, so a trailing partial frame is ignored: 10 bytes of stereo give 2
            // frames.
            const std::size_t frames = size / (2u * channels);
            clip.samples.reserve(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                int sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += static_cast<std::int16_t>(get16(bytes, body + (f * channels + c) * 2));
                clip.samples.push_back(static_cast<std::int16_t>(sum / channels));
            }
            return clip;
        }
        // Chunks are padded to even length: one at 12 with size 5 has its body at 20, and the next
        // starts at 26.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

WavFileCapture::WavFileCapture(std::filesystem::path file, const Clock& clock)
    : file_(std::move(file)), clock_(clock) {}

bool WavFileCapture::start() {
    // Only a successful load is remembered, so a failed start reads the file again next time.
    if (!loaded_) {
        auto clip = decodeWav(readAll(file_));
        if (!clip) {
            logLine(fmt::format("voice: {} is not a 16-bit PCM WAV file", file_.string()));
            return false;
        }
        clip_ = std::move(*clip);
        loaded_ = true;
    }
    running_ = true;
    startedAt_ = clock_.now();
    delivered_ = 0;
    return true;
}

void WavFileCapture::read(std::vector<std::int16_t>& out) {
    if (!running_) return;
    // `due` is the total since start, so rounding does not add up over reads: at 16000 Hz, 0.25 s
    // gives 4000, and a read at 0.5 s adds 4000 more.
    const auto due = static_cast<std::size_t>(std::max(0.0, clock_.now() - startedAt_) * clip_.sampleRate);
    for (; delivered_ < due; ++delivered_)
        out.push_back(delivered_ < clip_.samples.size() ? clip_.samples[delivered_] : std::int16_t{0});
}

}  // namespace engine
