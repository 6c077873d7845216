#pragma once
// The audio runtime's entry points for the frame loop.
#include <cstdint>

struct Game;
struct AudioRuntime;

// Starts the mixer, the sound effects and the music patterns; false when no audio runs (what was
// made is released again).
bool InitAudio(Game& game, AudioRuntime& audio);

// Makes the music follow the screen, the water stages and the powers.
void UpdateMusic(Game& game, AudioRuntime& audio);

// Plays every sound queued in the frame, then empties the queue.
void PlayQueuedSfx(Game& game, AudioRuntime& audio);

// Sets the gain of every sound-effect track.
void SetSfxGain(AudioRuntime& audio, float gain);

// Releases everything InitAudio made; with fadeOutMusic the music fades out first, waiting at most
// FadeOutMs + 250 ms.
void ShutdownAudio(AudioRuntime& audio, bool fadeOutMusic);
