#pragma once
// The project's own sounds: every sound and music file the client names,
// synthesised from one table of notes (SoundTable.cpp). A new sound is a new
// row.

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Short placeholder clips: mono at a modest rate keep the repository small.
inline constexpr int kSampleRate = 22050;
inline constexpr int kBitRate = 56;  // kbit/s, constant: the lowest whose frame holds the header below
// Every clip is scaled to this peak: loud enough, with room for the encoder's
// ripple below full scale.
inline constexpr float kPeak = 0.7f;

enum class Voice {
    Tick,   // a short bright click
    Bell,   // struck partials that ring out
    Pluck,  // a plucked string
    Pad,    // a soft held chord tone
    Bass,   // a round low tone
    Noise,  // a filtered breath of noise (a swish)
};

struct Note {
    float at = 0;      // seconds from the start
    float length = 0;  // seconds held; the voice's release follows
    float pitch = 69;  // MIDI note number (69: A4, 440 Hz)
    Voice voice = Voice::Bell;
    float gain = 1;   // relative loudness
    float glide = 0;  // semitones the pitch moves while held
};

struct SoundRow {
    std::string path;   // from the resource root; .mp3
    float seconds = 0;  // the clip's length
    bool loop = false;  // music: what rings past the end sounds again at the start
    std::vector<Note> notes;
};

// The whole set, in one table.
const std::vector<SoundRow>& soundTable();

// The row's mono samples, scaled to kPeak.
std::vector<float> synthesize(const SoundRow& row);

// The samples as an MP3 file (MPEG-2 Layer III at kSampleRate, mono, kBitRate),
// with the header that tells decoders the encoder's delay, so a loop closes
// without a gap. Empty, with `error` set, when the encoder fails.
std::vector<std::uint8_t> encodeMp3(const std::vector<float>& samples, std::string& error);

}  // namespace soundgen
