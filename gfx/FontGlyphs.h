#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>

// Eight pixel rows, top first; in each, bit 6 is the leftmost of 7 columns and bit 7 stays clear.
using Glyph = std::array<uint8_t, 8>;

// Code point -> glyph.
using GlyphTable = std::unordered_map<uint32_t, Glyph>;

constexpr int GlyphColumns = 7;
constexpr int GlyphRows = 8;
constexpr uint32_t CopyrightSign = 0x00A9; // the one glyph that advances 8 columns

// The font: every code point 0..127 (blank where no glyph is drawn) and the 105 drawn glyphs.
// Built before main and only read afterwards.
extern const GlyphTable FontGlyphTable;

// Stores the glyph of up to 8 row bytes (each masked to 7 bits) under the code point, replacing
// what was there.
void SetGlyph(GlyphTable& table, uint32_t codePoint, std::initializer_list<uint8_t> rows);

// A complete font table as the game uses it.
GlyphTable BuildFontGlyphTable();

// Columns one glyph advances: 8 for the copyright sign, 7 for everything else.
constexpr int GlyphAdvance(uint32_t codePoint) { return codePoint == CopyrightSign ? 8 : 7; }
