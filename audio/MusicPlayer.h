#pragma once
// The music player: the loaded patterns, the one that plays and the one that follows it. Each pass
// of a pattern plays once; when it ends, the mixer's own thread starts the pattern due next in the
// same mix, so that its first frame follows the last frame before it. A switch at once fades the
// sounding pass out first and starts the new pattern the same way.
#include <SDL3/SDL.h>
#include <SDL3_mixer/SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/MusicGain.h"

// How long a switch at once fades the sounding pass out before the new pattern starts.
inline constexpr int64_t CutFadeMs = 5;

// One loaded pattern: an audio file that loops, with the pattern that follows it.
struct MusicPattern {
    std::string PatternName;
    std::string NextPatternName;
    std::string resolvedPath;
    MIX_Audio* audio = nullptr; // destroyed by the loader before a reload and by ShutdownAudio
};

// What the main thread and the mixer's thread share about the join at the end of a pass. Both
// sides change it only while they hold the mixer's lock (the mixer calls the track's stopped
// callback with it held), so one side never sees the other half done.
struct MusicJoin {
    std::atomic<const MusicPattern*> playing{nullptr}; // the pattern on the track
    std::atomic<const MusicPattern*> next{nullptr};    // started when its pass ends; null: the track stops
    std::atomic<const MusicPattern*> cut{nullptr};     // started when the fade-out of a switch at once ends
    std::atomic<uint32_t> switches{0};                 // joins to another pattern made by the mixer's thread
    SDL_ThreadID owner = 0;                            // the thread that plays the music; it alone stops it
};

// Holds the mixer's lock for a scope (no-op without a mixer).
class MixerLock {
public:
    explicit MixerLock(MIX_Mixer* mixer) : mixer_(mixer) { MIX_LockMixer(mixer_); }
    ~MixerLock() { MIX_UnlockMixer(mixer_); }
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;

private:
    MIX_Mixer* mixer_;
};

// Plays one pattern at a time on its track, each pass joined to the next.
struct MusicPlayer {
    std::vector<MusicPattern> patterns;
    std::string currentName; // empty until something played
    std::string nextName;
    const MusicPattern* pendingPattern = nullptr;
    MIX_Track* track = nullptr;
    const int32_t* volumeSource = nullptr;
    const MusicPattern* current = nullptr;   // the loaded pattern currentName names
    const MusicPattern* successor = nullptr; // the loaded pattern nextName names, when not the current one
    MusicJoin join;
    uint32_t switchesSeen = 0;
    MusicGain gain;
    bool gainRamped = false; // the mixer's thread moves the gain; else the track's gain changes at once

    // The track to play on; its stopped callback makes the joins. False when that callback cannot
    // be set (the track then stops at the end of each pass, and the music update starts it again).
    bool SetTrack(MIX_Track* playTrack);
    // Lets the mixer's thread move the track's gain frame by frame; false when that cannot be set.
    bool RampGain();
    // The 0..100 volume that Gain follows.
    void SetVolumeSource(const int32_t* volume) { volumeSource = volume; }
    // First pattern of exactly that name, or null.
    const MusicPattern* FindPattern(const std::string& name) const;
    // The source volume / 100 clamped to 0..1; 0 without a source.
    float Gain() const;
    // Sets Gain on the track; true without a track.
    bool ApplyGain();
    // Sets the music's gain: the mix moves to it over GainRampMs, or at once without the ramp; true
    // without a track.
    bool SetGain(float value);
    // The gain last set, the one the mix moves to.
    float TrackGain() const;
    // Makes the named pattern pending; throws std::runtime_error when none has that name.
    void SelectPattern(const std::string& name);
    // Puts the pattern on the track at once and notes it as current; false on failure.
    bool PlayMusicPattern(const MusicPattern* pattern, int32_t fadeInMs);
    // Starts the pattern in place of the sounding pass, which fades out over CutFadeMs first; on a
    // silent track at once. Notes it as current; false on failure.
    bool SwitchMusicPattern(const MusicPattern* pattern);
    // True once after the mixer's thread joined another pattern, which is then noted as current.
    bool TakeMixerSwitch();
    // Chooses what the end of the current pattern's pass joins: the pending pattern, else (with
    // followSuccessor) the successor, else the current pattern again. Called with the mixer locked.
    void ArmJoin(bool followSuccessor);
    // No join and no switch from now on: the playing pass is the last. True when a switch was
    // fading it out (the track then stops by itself).
    bool Disarm();
    // Forgets what played and what waits; the patterns stay.
    void Reset();
};
