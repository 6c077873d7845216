#pragma once
// The music player: the loaded patterns, the one that plays and the one that follows it. Each pass
// of a pattern plays once; when it ends, the mixer's own thread starts the pattern due next in the
// same mix, so that its first frame follows the last frame before it.
#include <SDL3_mixer/SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// One loaded pattern: an audio file that loops, with the pattern that follows it.
struct MusicPattern {
    std::string PatternName;
    std::string NextPatternName;
    std::string resolvedPath;
    MIX_Audio* audio = nullptr; // destroyed by the loader before a reload and by ShutdownAudio
    int64_t frames = 0;         // length of the audio; every loaded pattern has some
};

// What the main thread and the mixer's thread share about the join at the end of a pass. Both
// sides change it only while they hold the mixer's lock (the mixer calls the track's stopped
// callback with it held), so one side never sees the other half done.
struct MusicJoin {
    std::atomic<const MusicPattern*> playing{nullptr}; // the pattern on the track
    std::atomic<const MusicPattern*> next{nullptr};    // started when its pass ends; null: the track stops
    std::atomic<uint32_t> switches{0};                 // joins to another pattern made by the mixer's thread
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
    const MusicPattern* successor = nullptr; // the loaded pattern nextName names, when not the current one
    MusicJoin join;
    uint32_t switchesSeen = 0;

    // The track to play on; its stopped callback makes the joins. False when that callback cannot
    // be set (the track then stops at the end of each pass, and the music update starts it again).
    bool SetTrack(MIX_Track* playTrack);
    // The 0..100 volume that Gain follows.
    void SetVolumeSource(const int32_t* volume) { volumeSource = volume; }
    // First pattern of exactly that name, or null.
    const MusicPattern* FindPattern(const std::string& name) const;
    // The source volume / 100 clamped to 0..1; 0 without a source.
    float Gain() const;
    // Sets Gain on the track; true without a track.
    bool ApplyGain() const;
    // Makes the named pattern pending; throws std::runtime_error when none has that name.
    void SelectPattern(const std::string& name);
    // Puts the pattern on the track at once and notes it as current; false on failure.
    bool PlayMusicPattern(const MusicPattern* pattern, int32_t fadeInMs);
    // True once after the mixer's thread joined another pattern, which is then noted as current.
    bool TakeMixerSwitch();
    // Chooses what the end of the playing pass joins: the pending pattern, else (with
    // followSuccessor) the successor, else the playing pattern again. Called with the mixer locked.
    void ArmJoin(bool followSuccessor);
    // No join from now on: the playing pass is the last.
    void Disarm();
    // Forgets what played and what waits; the patterns stay.
    void Reset();
};
