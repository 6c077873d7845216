#pragma once
// A small additive synthesiser: notes on a beat grid rendered to interleaved stereo floats.
#include <cstdint>
#include <vector>

enum class Voice { Lead, Bass, Pad, Pluck, Bell, Kick, Snare, Hat };

struct Note {
    double beat;   // start, in beats from the pattern's first beat
    double length; // held for this many beats, then released; at the pattern's end a note fades out
    int midi;      // pitch; ignored by the drums
    float velocity;
    Voice voice;
    float pan = 0.0f; // -1 left .. 1 right
};

struct PatternScore {
    double bpm = 120.0;
    int beats = 4; // length of the pattern in beats
    std::vector<Note> notes;
};

constexpr int SampleRate = 44100;
constexpr int Channels = 2;
// Every pattern is scaled to this A-weighted RMS (dB relative to full scale), so no pattern
// stands out from the others when the music changes.
constexpr double MixLoudnessDb = -28.0;

// Frames of the whole pattern: beats at the tempo, rounded to whole frames.
int64_t PatternFrames(const PatternScore& score);

// The pattern as interleaved stereo samples at MixLoudnessDb. A note on the first beat sounds from
// the first frame, and a note still sounding at the end fades out within the last few
// milliseconds, silent on the last frame: any pattern may follow any other, or itself, without a
// seam and without a gap.
std::vector<float> RenderPattern(const PatternScore& score);
