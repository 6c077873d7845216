#pragma once
// The per-frame music update: which pattern the screen, the powers and the stage want, whether it
// starts at once or at the end of the playing pass, the start-up fade-in and the volumes.
#include <string>

struct Game;
struct AudioRuntime;

// Makes the music follow the screen, the water stages and the powers; once before the frame loop,
// then once a frame.
void UpdateMusic(Game& game, AudioRuntime& audio);

// The role pattern the screen, the powers and the stage want now.
const std::string& WantedMusicPattern(const Game& game, const AudioRuntime& audio);
