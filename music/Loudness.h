#pragma once
// Loudness of a looping pattern, measured on its spectrum over exactly one loop: the audio
// repeats, so one period gives the spectrum of the loop with no window.
#include <vector>

struct LoopLevels {
    double aWeightedRmsDb = 0.0; // A-weighted RMS, dB relative to full scale 1.0, averaged over the channels
    double peakDb = 0.0;         // largest sample magnitude, dB relative to 1.0
    double presenceShare = 0.0;  // part of the energy (without DC) above PresenceHz, 0..1
};

// Where a line starts to cut through on small speakers.
constexpr double PresenceHz = 1000.0;

// Interleaved samples of one loop. A full-scale sine at 1 kHz measures -3.01 dB A-weighted RMS.
LoopLevels MeasureLoop(const std::vector<float>& samples, int channels, int rate);

// The A-weighting curve as a gain, 1 at 1 kHz.
double AWeighting(double hz);
