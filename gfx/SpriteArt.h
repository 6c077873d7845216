#pragma once
#include <cstdint>
#include <span>

#include "gfx/PackedColor.h"
#include "gfx/SpriteId.h"

// Sprites are 16 x 16 pictures.
constexpr int SpriteSize = 16;

// One horizontal strip of one palette colour, one pixel high.
struct SpriteRun {
    uint8_t x = 0;
    uint8_t y = 0;
    uint8_t w = 0;
    uint8_t colour = 0; // index into the sprite's palette
};

// A sprite's opaque palette (in order of first use) and its runs (row by row, left to right).
struct SpriteDefinition {
    std::span<const PackedColor> palette;
    std::span<const SpriteRun> runs;
};

// The picture of a sprite; empty for an id that is not a sprite.
SpriteDefinition SpriteDefinitionOf(uint32_t id);
