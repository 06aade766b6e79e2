// Every sound the client names: the click, the effects of the gear and gold
// actions, and the game's music loop. Pitches are MIDI note numbers (60: C4).
#include "tools/soundgen/Sound.h"

namespace soundgen {
namespace {

// The music: four bars of I-vi-IV-V in C at 80 beats a minute, a pad chord and
// a bass under a plucked arpeggio and a bell tune, looping without a seam.
SoundRow music() {
    constexpr float beat = 0.75f, bar = 4 * beat;
    SoundRow row{"res/sound/bg2.mp3", 4 * bar, true, {}};
    auto& n = row.notes;
    struct Chord {
        float bass;
        float tones[3];
    };
    const Chord chords[4] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {53, 57, 60}}, {43, {55, 59, 62}}};
    const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 1};  // chord tone, 3 = the root an octave up
    for (int b = 0; b < 4; ++b) {
        const float t = b * bar;
        const Chord& c = chords[b];
        for (float tone : c.tones) n.push_back({t, bar - 0.2f, tone, Voice::Pad, 0.2f});
        n.push_back({t, 1.2f, c.bass, Voice::Bass, 0.5f});
        n.push_back({t + 2 * beat, 1.2f, c.bass, Voice::Bass, 0.4f});
        for (int i = 0; i < 8; ++i) {
            const float tone = arpeggio[i] == 3 ? c.tones[0] + 12 : c.tones[arpeggio[i]];
            n.push_back({t + i * beat / 2, 0.3f, tone + 12, Voice::Pluck, i % 2 ? 0.14f : 0.2f});
        }
    }
    // The tune, in beats from the start: {beat, beats held, pitch}.
    const float tune[][3] = {{0, 1, 76},   {1, 1, 79},   {2, 0.5f, 81}, {2.5f, 0.5f, 79}, {3, 1, 76},
                             {4, 2, 72},   {6, 1, 74},   {7, 1, 76},    {8, 2, 81},       {10, 1, 79},
                             {11, 1, 76},  {12, 2, 74},  {14, 1, 79},   {15, 0.5f, 76},   {15.5f, 0.5f, 74}};
    for (const auto& [at, held, pitch] : tune) n.push_back({at * beat, held * beat, pitch, Voice::Bell, 0.4f});
    return row;
}

std::vector<SoundRow> build() {
    std::vector<SoundRow> r;
    // The click of every button.
    r.push_back({"res/sound/main.mp3",
                 0.12f,
                 false,
                 {{0, 0.02f, 86, Voice::Tick, 1}, {0, 0.01f, 112, Voice::Noise, 0.25f, -12}}});
    // Gold gained or spent: two bright bell strokes.
    r.push_back({"res/sound/coin.mp3", 0.5f, false, {{0, 0.08f, 83, Voice::Bell, 0.8f}, {0.07f, 0.3f, 88, Voice::Bell, 1}}});
    // Gear put on or taken off: a swish and a low double knock.
    r.push_back({"res/sound/changequip.mp3",
                 0.45f,
                 false,
                 {{0, 0.12f, 105, Voice::Noise, 0.6f, -24},
                  {0.1f, 0.08f, 55, Voice::Pluck, 1},
                  {0.17f, 0.12f, 62, Voice::Pluck, 0.8f}}});
    // A gear operation finished: a rising arpeggio onto a bell.
    r.push_back({"res/sound/consolidate.mp3",
                 0.9f,
                 false,
                 {{0, 0.1f, 72, Voice::Pluck, 0.8f},
                  {0.07f, 0.1f, 76, Voice::Pluck, 0.8f},
                  {0.14f, 0.1f, 79, Voice::Pluck, 0.8f},
                  {0.21f, 0.45f, 84, Voice::Bell, 1}}});
    // New gear: a sparkle of high bells over a soft chord.
    r.push_back({"res/sound/newequip.mp3",
                 1.0f,
                 false,
                 {{0, 0.6f, 67, Voice::Pad, 0.3f},
                  {0, 0.6f, 72, Voice::Pad, 0.3f},
                  {0, 0.1f, 79, Voice::Bell, 0.7f},
                  {0.06f, 0.1f, 84, Voice::Bell, 0.7f},
                  {0.12f, 0.1f, 88, Voice::Bell, 0.7f},
                  {0.18f, 0.5f, 91, Voice::Bell, 0.8f}}});
    r.push_back(music());
    return r;
}

}  // namespace

const std::vector<SoundRow>& soundTable() {
    static const std::vector<SoundRow> rows = build();
    return rows;
}

}  // namespace soundgen
