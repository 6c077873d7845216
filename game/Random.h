#pragma once
#include <cstdint>
#include <random>

// Draws over the engine's raw 32-bit output, so a seeded run replays the same on every standard library.

// One uniform float in [a, b): a + (b - a) * c with c = output * 2^-32, kept below 1.
float RandomUniform(std::mt19937& rng, float a = 0.0f, float b = 1.0f);
// 0 or 1 with equal chance: the top bit of one output.
int32_t RandomCoin(std::mt19937& rng);
// Unbiased integer in 0 .. count - 1 (count >= 1); usually one output, rarely more.
uint32_t RandomBelow(std::mt19937& rng, uint32_t count);
