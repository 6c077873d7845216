#pragma once
// The volume arithmetic shared by the music and the sound effects.
#include <cstdint>

struct Game;

// The percent clamped to 0..100, divided by 100.
float PercentToGain(int32_t percent);
// master * channel / 100, truncated, then clamped to 0..100; no pair of values overflows.
int32_t MixVolume(int32_t master, int32_t channel);
// 0 with the music switched off, else the master and music volumes mixed.
int32_t EffectiveMusicVolume(const Game& game);
// 0 with the sound effects switched off, else the master and effect volumes mixed.
int32_t EffectiveSfxVolume(const Game& game);
