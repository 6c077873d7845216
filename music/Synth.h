#pragma once
// A small additive synthesiser: notes on a beat grid rendered to interleaved stereo floats.
#include <cstdint>
#include <vector>

enum class Voice { Lead, Bass, Pad, Pluck, Bell, Kick, Snare, Hat };

struct Note {
    double beat;   // start, in beats from the pattern's first beat
    double length; // held for this many beats (the release follows)
    int midi;      // pitch; ignored by the drums
    float velocity;
    Voice voice;
    float pan = 0.0f; // -1 left .. 1 right
};

struct PatternScore {
    double bpm = 120.0;
    int beats = 4; // length of the pattern in beats
    float peak = 0.7f; // the mix is scaled to this peak
    std::vector<Note> notes;
};

constexpr int SampleRate = 44100;
constexpr int Channels = 2;

// Frames of the whole pattern: beats at the tempo, rounded to whole frames.
int64_t PatternFrames(const PatternScore& score);

// The pattern as interleaved stereo samples. Every note is shifted by a short lead-in and ends,
// release included, before the last frame, so both ends are silent and the loop has no seam.
std::vector<float> RenderPattern(const PatternScore& score);
