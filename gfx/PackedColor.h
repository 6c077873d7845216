/*
 * Packs four colour bytes into one integer and takes them apart by shift and mask;
 * MakePackedColor(255, 0, 0) gives 0xFF0000FF, opaque because alpha defaults to 255.
 */
#pragma once
#include <cstdint>

// One colour in 32 bits: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
using PackedColor = uint32_t;

constexpr PackedColor MakePackedColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}
constexpr uint8_t PackedRed(PackedColor c) { return uint8_t(c & 0xFFu); }
constexpr uint8_t PackedGreen(PackedColor c) { return uint8_t((c >> 8) & 0xFFu); }
constexpr uint8_t PackedBlue(PackedColor c) { return uint8_t((c >> 16) & 0xFFu); }
constexpr uint8_t PackedAlpha(PackedColor c) { return uint8_t((c >> 24) & 0xFFu); }
