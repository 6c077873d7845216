#pragma once
// The audio runtime: start-up, the frame's sound effects and shutdown.
#include <cstdint>

struct Game;
struct AudioRuntime;

// Starts the mixer, the sound effects and the music patterns; false when no audio runs (what was
// made is released again).
bool InitAudio(Game& game, AudioRuntime& audio);

// Plays every sound queued in the frame, then empties the queue.
void PlayQueuedSfx(Game& game, AudioRuntime& audio);

// Sets the gain of every sound-effect track.
void SetSfxGain(AudioRuntime& audio, float gain);

// How much longer than FadeOutMs the exit waits for the music's fade-out to end.
inline constexpr uint64_t MusicFadeOutGraceMs = 250;

// Releases everything InitAudio made; with fadeOutMusic the music fades out first, waiting at most
// FadeOutMs + MusicFadeOutGraceMs.
void ShutdownAudio(AudioRuntime& audio, bool fadeOutMusic);
