#include "Synth.h"

#include <algorithm>
#include <cmath>

#include "Loudness.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

double MidiHz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Envelope {
    double attack, decay, sustain, release;
};

Envelope EnvelopeOf(Voice voice)
{
    switch (voice) {
    case Voice::Lead: return {0.008, 0.12, 0.65, 0.06};
    case Voice::Bass: return {0.005, 0.10, 0.70, 0.04};
    case Voice::Pad: return {0.18, 0.30, 0.80, 0.25};
    case Voice::Pluck: return {0.003, 0.25, 0.0, 0.05};
    case Voice::Bell: return {0.002, 0.60, 0.0, 0.20};
    case Voice::Kick: return {0.001, 0.16, 0.0, 0.03};
    case Voice::Snare: return {0.001, 0.11, 0.0, 0.03};
    case Voice::Hat: return {0.001, 0.035, 0.0, 0.01};
    }
    return {0.01, 0.1, 0.5, 0.05};
}

double EnvelopeAt(const Envelope& e, double t, double held)
{
    if (t < 0.0) {
        return 0.0;
    }
    double level;
    if (t < e.attack) {
        level = t / e.attack;
    } else {
        const double d = (t - e.attack) / e.decay;
        level = e.sustain + (1.0 - e.sustain) * std::exp(-3.0 * d);
    }
    if (t > held) {
        const double r = (t - held) / e.release;
        level *= r >= 1.0 ? 0.0 : (1.0 - r) * (1.0 - r);
    }
    return level;
}

// Harmonic amplitudes of the pitched voices: the timbre is a short additive recipe.
double Tone(Voice voice, double phase)
{
    switch (voice) {
    case Voice::Lead: // a soft square: odd harmonics
        return std::sin(phase) + std::sin(3 * phase) / 3.5 + std::sin(5 * phase) / 7.0 + std::sin(7 * phase) / 12.0;
    case Voice::Bass: // a rounded saw
        return std::sin(phase) + std::sin(2 * phase) / 2.5 + std::sin(3 * phase) / 4.5 + std::sin(4 * phase) / 8.0;
    case Voice::Pad: // a triangle-like tone with a slight chorus
        return std::sin(phase) + std::sin(3 * phase) / 9.0 + 0.35 * std::sin(phase * 1.004);
    case Voice::Pluck:
        return std::sin(phase) + std::sin(2 * phase) / 3.0;
    case Voice::Bell:
        return std::sin(phase) + 0.45 * std::sin(2.76 * phase) + 0.2 * std::sin(5.4 * phase);
    default:
        return 0.0;
    }
}

// Deterministic noise for the drums, so every build writes the same music.
struct Noise {
    uint32_t state = 0x12345678u;
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 23) - 1.0;
    }
};

// Kick and snare meet on the backbeat: at these drum gains the driving patterns reach the mix
// loudness with their peaks under the ceiling.
double VoiceGain(Voice voice)
{
    switch (voice) {
    case Voice::Lead: return 0.22;
    case Voice::Bass: return 0.30;
    case Voice::Pad: return 0.14;
    case Voice::Pluck: return 0.22;
    case Voice::Bell: return 0.20;
    case Voice::Kick: return 0.60;
    case Voice::Snare: return 0.34;
    case Voice::Hat: return 0.16;
    }
    return 0.2;
}

// A note still sounding at the pattern's edge sounds on until just before it and fades out over
// this time; a note on the first frame comes in as fast. A chord held through a join then dips for
// a moment instead of dying away and swelling again, and neither slope is steep enough to click.
constexpr double EdgeFadeSeconds = 0.008;

// The gain of the edge's fade-out on a frame that lies `before` frames ahead of the edge: a
// raised cosine from 1 down to 0 on the last frame.
double EdgeFade(int64_t before, int64_t fadeFrames)
{
    return before >= fadeFrames ? 1.0 : 0.5 - 0.5 * std::cos(Pi * double(before) / double(fadeFrames));
}

void RenderNote(const Note& note, double secondsPerBeat, int64_t frames, std::vector<float>& out, Noise& noise)
{
    Envelope env = EnvelopeOf(note.voice);
    const int64_t first = int64_t(std::llround(note.beat * secondsPerBeat * SampleRate));
    if (first == 0) {
        env.attack = std::min(env.attack, EdgeFadeSeconds);
    }
    const double held = note.length * secondsPerBeat;
    const int64_t count = int64_t((held + env.release) * SampleRate) + 1;
    // A note whose release ends before the edge keeps it; any other is faded out at the edge.
    const int64_t fadeFrames = first + count > frames ? int64_t(std::llround(EdgeFadeSeconds * SampleRate)) : 0;
    const double gain = VoiceGain(note.voice) * note.velocity;
    const double left = gain * std::sqrt(0.5 * (1.0 - note.pan));
    const double right = gain * std::sqrt(0.5 * (1.0 + note.pan));
    const double hz = MidiHz(note.midi);
    double phase = 0.0;
    double lowpass = 0.0;
    double previous = 0.0;
    for (int64_t k = 0; k < count && first + k < frames; ++k) {
        const double t = double(k) / SampleRate;
        const double level = EnvelopeAt(env, t, held) * EdgeFade(frames - 1 - (first + k), fadeFrames);
        double s;
        switch (note.voice) {
        case Voice::Kick: {
            // A sine falling from 150 Hz to 45 Hz.
            const double f = 45.0 + 105.0 * std::exp(-t * 30.0);
            phase += 2 * Pi * f / SampleRate;
            s = std::sin(phase);
            break;
        }
        case Voice::Snare: {
            phase += 2 * Pi * 190.0 / SampleRate;
            const double n = noise.Next();
            lowpass += 0.45 * (n - lowpass);
            s = 0.35 * std::sin(phase) * std::exp(-t * 35.0) + 0.8 * lowpass;
            break;
        }
        case Voice::Hat: {
            // Noise minus its smoothed self: only the hiss is left.
            const double n = noise.Next();
            s = n - previous;
            previous = n;
            s *= 0.5;
            break;
        }
        default:
            phase += 2 * Pi * hz / SampleRate;
            s = Tone(note.voice, phase) * 0.6;
            break;
        }
        const size_t i = size_t(first + k) * Channels;
        out[i] += float(s * level * left);
        out[i + 1] += float(s * level * right);
    }
}

} // namespace

int64_t PatternFrames(const PatternScore& score)
{
    return int64_t(std::llround(score.beats * 60.0 / score.bpm * SampleRate));
}

std::vector<float> RenderPattern(const PatternScore& score)
{
    const int64_t frames = PatternFrames(score);
    const double secondsPerBeat = 60.0 / score.bpm;
    std::vector<float> out(size_t(frames) * Channels, 0.0f);
    Noise noise;
    for (const Note& note : score.notes) {
        RenderNote(note, secondsPerBeat, frames, out, noise);
    }
    const double loudness = MeasureLoop(out, Channels, SampleRate).aWeightedRmsDb;
    const float scale = std::isfinite(loudness) ? float(std::pow(10.0, (MixLoudnessDb - loudness) / 20.0)) : 0.0f;
    for (float& s : out) {
        s *= scale;
    }
    return out;
}
