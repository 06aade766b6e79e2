// The voices, the mix and the encoder. Everything is computed in a fixed
// order from the table alone (noise from a seeded generator), so a row always
// makes the same file.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "tools/soundgen/Sound.h"

namespace soundgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

double frequency(double pitch) { return 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0); }

// A linear attack, then the voice's own decay; after the note's length a
// release of `release` seconds takes what is left down to silence.
double envelope(double t, double length, double attack, double decay, double release) {
    if (t < 0) return 0;
    double level = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    if (t > length) {
        double held = length < attack ? length / attack : std::exp(-(length - attack) / decay);
        double r = (t - length) / release;
        level = r >= 1 ? 0 : std::min(level, held) * (1 - r);
    }
    return level;
}

struct Timbre {
    double attack, decay, release;
    double partials[4];  // amplitudes of harmonics 1..4 (Bell: inharmonic ratios)
};

Timbre timbreOf(Voice v) {
    switch (v) {
        case Voice::Tick:
            return {0.001, 0.012, 0.01, {1, 0.3, 0, 0}};
        case Voice::Bell:
            return {0.003, 0.35, 0.25, {1, 0.5, 0.25, 0.12}};
        case Voice::Pluck:
            return {0.004, 0.22, 0.12, {1, 0.45, 0.2, 0.08}};
        case Voice::Pad:
            return {0.35, 6.0, 0.6, {1, 0.2, 0.08, 0}};
        case Voice::Bass:
            return {0.01, 0.6, 0.15, {1, 0.35, 0.1, 0}};
        case Voice::Noise:
            return {0.03, 0.08, 0.08, {0, 0, 0, 0}};
    }
    return {0.01, 0.3, 0.1, {1, 0, 0, 0}};
}

// Bells ring at inharmonic ratios; the others at whole multiples.
constexpr double kBellRatios[4] = {1.0, 2.0, 2.76, 5.4};

void render(const Note& n, std::vector<double>& mix, bool loop, std::uint32_t& seed) {
    const Timbre tb = timbreOf(n.voice);
    const double length = std::max<double>(n.length, 0.0);
    const auto total = static_cast<std::size_t>(std::ceil((length + tb.release) * kSampleRate));
    const auto start = static_cast<long long>(std::llround(n.at * kSampleRate));
    const auto size = static_cast<long long>(mix.size());
    double phase[4] = {0, 0, 0, 0};
    double low = 0;  // the noise's one-pole filter
    for (std::size_t i = 0; i < total; ++i) {
        long long at = start + static_cast<long long>(i);
        if (at >= size) {
            if (!loop) break;
            at %= size;
        }
        const double t = static_cast<double>(i) / kSampleRate;
        const double env = envelope(t, length, tb.attack, tb.decay, tb.release);
        const double pitch = n.pitch + (length > 0 ? n.glide * std::min(t / length, 1.0) : 0);
        const double f = frequency(pitch);
        double s = 0;
        if (n.voice == Voice::Noise) {
            seed = seed * 1664525u + 1013904223u;
            const double white = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
            // The cut-off follows the pitch, so a glide sweeps the swish.
            const double k = std::min(1.0, kTwoPi * f / kSampleRate);
            low += k * (white - low);
            s = low * 2.5;
        } else {
            for (int p = 0; p < 4; ++p) {
                if (tb.partials[p] == 0) continue;
                const double ratio = n.voice == Voice::Bell ? kBellRatios[p] : p + 1.0;
                // Higher partials fade sooner: the tone mellows as it rings.
                const double fade = std::exp(-t * p * (n.voice == Voice::Pad ? 0.2 : 6.0));
                s += tb.partials[p] * fade * std::sin(phase[p]);
                phase[p] += kTwoPi * f * ratio / kSampleRate;
                if (phase[p] > kTwoPi) phase[p] -= kTwoPi;
            }
        }
        mix[static_cast<std::size_t>(at)] += s * env * n.gain;
    }
}

}  // namespace

std::vector<float> synthesize(const SoundRow& row) {
    std::vector<double> mix(static_cast<std::size_t>(std::lround(row.seconds * kSampleRate)), 0.0);
    if (mix.empty()) return {};
    std::uint32_t seed = 12345;
    for (const Note& n : row.notes) render(n, mix, row.loop, seed);
    if (!row.loop) {
        // A clip ends in silence, not on a cut.
        const std::size_t fade = std::min<std::size_t>(mix.size(), kSampleRate / 100);
        for (std::size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= static_cast<double>(i) / fade;
    }
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::fabs(s));
    std::vector<float> out(mix.size(), 0.0f);
    if (peak > 0)
        for (std::size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] * kPeak / peak);
    return out;
}

std::vector<std::uint8_t> encodeMp3(const std::vector<float>& samples, std::string& error) {
    std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
    if (!lame) {
        error = "cannot start the MP3 encoder";
        return {};
    }
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_brate(lame.get(), kBitRate);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) {
        error = "the MP3 encoder refuses its settings";
        return {};
    }
    const int n = static_cast<int>(samples.size());
    std::vector<std::uint8_t> out(static_cast<std::size_t>(n) * 5 / 4 + 7200 + 8192);
    int written = lame_encode_buffer_ieee_float(lame.get(), samples.data(), samples.data(), n, out.data(),
                                                static_cast<int>(out.size()));
    if (written < 0) {
        error = "the MP3 encoder failed";
        return {};
    }
    int flushed = lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
    if (flushed < 0) {
        error = "the MP3 encoder failed to finish";
        return {};
    }
    out.resize(static_cast<std::size_t>(written + flushed));
    // The first frame was kept free for the header with the delay and length.
    std::vector<std::uint8_t> tag(2880);
    std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    if (tagSize == 0 || tagSize > out.size()) {
        error = "the MP3 encoder wrote no header frame";
        return {};
    }
    std::copy(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(tagSize), out.begin());
    return out;
}

}  // namespace soundgen
