/*
 * Checks the bitmap font from its table up to the pixels it puts on a canvas: glyph bitmaps, UTF-8
 * decoding and encoding, text widths, and drawing. The table tests settle what a glyph looks like,
 * and the drawing tests then take the table as their reference and compare rendered pixels with
 * its bits. Apart from the one for the target's edges, the drawing tests share a canvas fixture:
 * they draw, read the pixels back into an image and examine that. A test that draws twice in the
 * same place clears the canvas in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <malloc.h>

#include "gfx/FontGlyphs.h"
#include "gfx/Primitives.h"
#include "gfx/Text.h"
#include "gfx/Utf8.h"
#include "tests/gfx/CanvasFixture.h"

namespace {

// Pixels are compared with this colour exactly, so a pixel that was only partly blended would
// count as unlit.
const PackedColor Ink = MakePackedColor(235, 235, 235);

// The table also holds characters that show nothing, so being present and being drawn are separate
// questions. One non-zero row is enough to count as drawn.
bool IsDrawn(const Glyph& glyph)
{
    return std::any_of(glyph.begin(), glyph.end(), [](uint8_t row) { return row != 0; });
}

TEST(FontGlyphTableTest, HoldsAsciiAndTheElevenExtraLetters)
{
    // 128 ASCII code points and 11 extra letters make 139. With the look-ups below, the size also
    // rules out further entries.
    EXPECT_EQ(FontGlyphTable.size(), 139u);
    for (uint32_t cp = 0; cp < 128; ++cp) {
        EXPECT_TRUE(FontGlyphTable.count(cp)) << cp;
    }
    for (uint32_t cp : {0xA9u, 0xC4u, 0xD6u, 0xDCu, 0xDFu, 0xC9u, 0xE4u, 0xF6u, 0xFCu, 0xE9u, 0x1E9Eu}) {
        EXPECT_TRUE(FontGlyphTable.count(cp)) << std::hex << cp;
    }
    size_t drawn = 0;
    for (const auto& [cp, glyph] : FontGlyphTable) {
        drawn += IsDrawn(glyph);
        // The control codes, space and DEL are stored as empty bitmaps, 34 of the 128 ASCII
        // entries. The other 94 and the 11 extra letters must show something, which gives the 105
        // checked after the loop.
        const bool blank = cp < 0x21 || cp == 0x7F;
        EXPECT_EQ(IsDrawn(glyph), !blank) << std::hex << cp;
    }
    EXPECT_EQ(drawn, 105u);
}

// A row is a byte with bit 6 as column 0 and bit 0 as column 6. 0x3E is therefore columns 1 to 5,
// and a glyph kept within it leaves a clear column on each side. Bit 7 stands for no column and
// must be 0 in each row.
TEST(FontGlyphTableTest, GlyphsLeaveTheGapColumnsClear)
{
    for (const auto& [cp, glyph] : FontGlyphTable) {
        for (uint8_t row : glyph) {
            EXPECT_EQ(row & 0x80, 0) << std::hex << cp;
        }
        // These five may leave columns 1 to 5 or use row 7. How far they go is pinned down by the
        // two tests that follow.
        if (cp == '%' || cp == '/' || cp == 0xA9 || cp == 0xDF || cp == 0x1E9E) {
            continue;
        }
        for (size_t r = 0; r < 7; ++r) {
            EXPECT_EQ(glyph[r] & ~0x3E, 0) << std::hex << cp << " row " << r;
        }
        EXPECT_EQ(glyph[7], 0) << std::hex << cp;
    }
}

TEST(FontGlyphTableTest, WideGlyphsReachExactlyWhereTheyMay)
{
    const Glyph& percent = FontGlyphTable.at('%');
    // OR-ing the rows leaves one bit for each column that some row lights. The mask 0x41 picks
    // columns 0 and 6 together, so the result 0x01 demands column 6 and forbids column 0 in one
    // comparison.
    uint8_t percentColumns = 0;
    for (uint8_t row : percent) {
        percentColumns |= row;
    }
    EXPECT_EQ(percentColumns & 0x41, 0x01) << "column 6, not column 0";
    EXPECT_EQ(percent[7], 0);

    // 0x01 is column 6 in the top row and 0x40 is column 0 in row 6, so the stroke crosses all
    // seven columns and still leaves row 7 empty.
    EXPECT_EQ(FontGlyphTable.at('/'), (Glyph{0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x00}));

    const Glyph& sharp = FontGlyphTable.at(0xDF);
    // Sharp s reaches the other way from the percent sign: down into row 7 and left into column 0,
    // with column 6 kept clear.
    EXPECT_NE(sharp[7], 0);
    uint8_t sharpColumns = 0;
    for (uint8_t row : sharp) {
        sharpColumns |= row;
    }
    EXPECT_NE(sharpColumns & 0x40, 0);
    EXPECT_EQ(sharpColumns & 0x01, 0);
    EXPECT_EQ(FontGlyphTable.at(0x1E9E), sharp);

    EXPECT_EQ(FontGlyphTable.at('-'), (Glyph{0, 0, 0, 0x3E, 0, 0, 0, 0}));
    EXPECT_EQ(FontGlyphTable.at('_'), (Glyph{0, 0, 0, 0, 0, 0, 0x3E, 0}));
}

TEST(FontGlyphTableTest, TheFiveFixedGlyphs)
{
    EXPECT_EQ(FontGlyphTable.at('A'), (Glyph{0x1C, 0x22, 0x22, 0x3E, 0x22, 0x22, 0x22, 0x00}));
    EXPECT_EQ(FontGlyphTable.at('0'), (Glyph{0x1C, 0x22, 0x26, 0x2A, 0x32, 0x22, 0x1C, 0x00}));
    EXPECT_EQ(FontGlyphTable.at('?'), (Glyph{0x1C, 0x22, 0x02, 0x04, 0x08, 0x00, 0x08, 0x00}));
    EXPECT_EQ(FontGlyphTable.at(0xC4), (Glyph{0x22, 0x1C, 0x22, 0x3E, 0x22, 0x22, 0x22, 0x00}));
    EXPECT_EQ(FontGlyphTable.at(0xA9), (Glyph{0x3E, 0x41, 0x5D, 0x51, 0x51, 0x5D, 0x41, 0x3E}));
}

TEST(FontGlyphTableTest, DrawnGlyphsAreAllDifferent)
{
    // Every drawn glyph has its own bitmap, except the two code points of sharp s.
    std::vector<std::pair<Glyph, uint32_t>> drawn;
    for (const auto& [cp, glyph] : FontGlyphTable) {
        if (IsDrawn(glyph) && cp != 0x1E9E) {
            drawn.emplace_back(glyph, cp);
        }
    }
    // Sorting brings equal bitmaps side by side, so comparing neighbours finds a duplicate without
    // trying every pair. The code point rides along to name the two in the message.
    std::sort(drawn.begin(), drawn.end());
    for (size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_NE(drawn[i - 1].first, drawn[i].first)
            << std::hex << drawn[i - 1].second << " and " << drawn[i].second << " look the same";
    }
}

// An accented letter and the plain letter it is built on, as code points; capitals and small
// letters share the type. The name goes into the test's name, where GoogleTest accepts only
// letters, digits and underscores.
struct AccentCase {
    const char* name;
    uint32_t accented;
    uint32_t base;
};

class AccentedCapitalTest : public testing::TestWithParam<AccentCase> {};

// The accent takes row 0; the letter below it keeps every row of its base letter but one that
// repeats, so each accented capital stands as tall as the others (rows 1-6).
TEST_P(AccentedCapitalTest, KeepsItsBaseLettersRowsUnderTheAccent)
{
    const Glyph& accented = FontGlyphTable.at(GetParam().accented);
    const Glyph& base = FontGlyphTable.at(GetParam().base);
    EXPECT_NE(accented[0], 0) << "no accent";
    EXPECT_EQ(accented[7], 0);
    const std::vector<uint8_t> body(accented.begin() + 1, accented.begin() + 7);
    bool found = false;
    // Each of the base's seven rows is tried as the one left out. For 'A' (1C 22 22 3E 22 22 22),
    // leaving out row 1 gives 1C 22 3E 22 22 22, which is what 0xC4 has below its accent row.
    for (size_t dropped = 0; dropped < 7; ++dropped) {
        // Only a row equal to the one above or below it may go, so the letter loses height but no
        // detail. The bounds on the index keep both look-ups within rows 0 to 6.
        const bool repeats = (dropped > 0 && base[dropped - 1] == base[dropped]) ||
                             (dropped < 6 && base[dropped + 1] == base[dropped]);
        std::vector<uint8_t> rows;
        for (size_t r = 0; r < 7; ++r) {
            if (r != dropped) {
                rows.push_back(base[r]);
            }
        }
        found = found || (repeats && rows == body);
    }
    EXPECT_TRUE(found) << "rows 1-6 are not the base letter less one repeated row";
}

INSTANTIATE_TEST_SUITE_P(Capitals, AccentedCapitalTest,
                         testing::Values(AccentCase{"ADiaeresis", 0xC4, 'A'}, AccentCase{"ODiaeresis", 0xD6, 'O'},
                                         AccentCase{"UDiaeresis", 0xDC, 'U'}, AccentCase{"EAcute", 0xC9, 'E'}),
                         [](const auto& info) { return std::string(info.param.name); });

class AccentedSmallLetterTest : public testing::TestWithParam<AccentCase> {};

// A small letter's body starts at row 2; the accent sits in row 0 with a blank row under it.
TEST_P(AccentedSmallLetterTest, IsItsBaseLetterWithAFreeStandingAccent)
{
    const Glyph& accented = FontGlyphTable.at(GetParam().accented);
    const Glyph& base = FontGlyphTable.at(GetParam().base);
    // The base must leave rows 0 and 1 empty, or there would be no room for an accent. The test
    // stops here otherwise, as the comparisons below assume that layout.
    ASSERT_EQ(base[0] | base[1], 0);
    EXPECT_NE(accented[0], 0) << "no accent";
    EXPECT_EQ(accented[1], 0) << "the accent touches the letter";
    EXPECT_TRUE(std::equal(base.begin() + 2, base.end(), accented.begin() + 2));
}

INSTANTIATE_TEST_SUITE_P(SmallLetters, AccentedSmallLetterTest,
                         testing::Values(AccentCase{"ADiaeresis", 0xE4, 'a'}, AccentCase{"ODiaeresis", 0xF6, 'o'},
                                         AccentCase{"UDiaeresis", 0xFC, 'u'}, AccentCase{"EAcute", 0xE9, 'e'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SetGlyphTest, MasksCopiesAtMostEightRowsAndReplaces)
{
    GlyphTable table;
    // Ten rows go in. The first two show the mask: 0xFF becomes 0x7F and 0x80 becomes 0. The ninth
    // and tenth, 7 and 8, are dropped.
    SetGlyph(table, 'x', {0xFF, 0x80, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(table.at('x'), (Glyph{0x7F, 0x00, 1, 2, 3, 4, 5, 6}));
    // One row is given this time, and the other seven must become zero instead of keeping what the
    // first call stored.
    SetGlyph(table, 'x', {0x10});
    EXPECT_EQ(table.at('x'), (Glyph{0x10, 0, 0, 0, 0, 0, 0, 0}));
}

struct DecodeCase {
    const char* name;
    // A std::string carries its length, so a case can hold a zero byte in the middle.
    std::string bytes;
    std::vector<uint32_t> codePoints;
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

// A byte that cannot be used gives one '?' and decoding resumes at the very next byte, so a broken
// sequence does not swallow the character after it: C3 followed by 'x' gives '?' and 'x'.
TEST_P(DecodeTest, EveryBadByteIsOneQuestionMark)
{
    std::vector<uint32_t> decoded;
    ForEachCodePoint(GetParam().bytes, [&](uint32_t cp) { decoded.push_back(cp); });
    EXPECT_EQ(decoded, GetParam().codePoints);
}

// C3 A4 decodes to (3 << 6) + 0x24 = 0xE4. Overlong forms, surrogates and values past the last
// code point have the right shape but are still refused: F4 90 80 80 would be 0x110000, so its
// four bytes give four question marks.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodeTest,
    testing::Values(DecodeCase{"Ascii", "Ab", {'A', 'b'}}, DecodeCase{"ZeroByteIsACodePoint", std::string("a\0b", 3), {'a', 0, 'b'}},
                    DecodeCase{"TwoBytes", "\xC3\xA4", {0xE4}}, DecodeCase{"ThreeBytes", "\xE1\xBA\x9E", {0x1E9E}},
                    DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", {0x1F600}},
                    DecodeCase{"LeadAtTheEnd", "a\xC3", {'a', '?'}},
                    DecodeCase{"OverlongTwoBytes", "\xC0\x80", {'?', '?'}},
                    DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", {'?', '?', '?'}},
                    DecodeCase{"Surrogate", "\xED\xA0\x80", {'?', '?', '?'}},
                    DecodeCase{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", {'?', '?', '?', '?'}},
                    DecodeCase{"LoneContinuation", "\x80x", {'?', 'x'}},
                    DecodeCase{"FiveByteLead", "\xF8\x88\x80\x80\x80", {'?', '?', '?', '?', '?'}},
                    DecodeCase{"BadContinuationKeepsTheNextCharacter", "\xC3x", {'?', 'x'}},
                    DecodeCase{"CutOffFourBytes", "\xF0\x9F\x98", {'?', '?', '?'}},
                    DecodeCase{"ByteFF", "\xFF", {'?'}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both results are in pixels, so they grow with the scale. The width is the sum of the advances;
// the trimmed width leaves out the empty columns at the right of the last glyph.
struct MeasureCase {
    const char* name;
    std::string text;
    int scale;
    int width;
    int trimmed;
};

class MeasureTest : public testing::TestWithParam<MeasureCase> {};

TEST_P(MeasureTest, AdvanceAndTrimmedWidth)
{
    EXPECT_EQ(MeasureText(GetParam().text, GetParam().scale), GetParam().width);
    EXPECT_EQ(MeasureTextTrimmed(GetParam().text, GetParam().scale), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(Texts, MeasureTest,
                         testing::Values(MeasureCase{"Empty", "", 3, 0, 0}, MeasureCase{"TwoLetters", "AB", 3, 42, 39},
                                         MeasureCase{"Copyright", "\xC2\xA9", 2, 16, 14},
                                         MeasureCase{"InvalidByteCountsAsAGlyph", "a\xFF", 1, 14, 13},
                                         MeasureCase{"OneLetter", "A", 3, 21, 18},
                                         MeasureCase{"TrailingSpace", "A ", 3, 42, 21},
                                         MeasureCase{"TwoTrailingSpaces", "A  ", 3, 63, 42},
                                         MeasureCase{"OnlyASpace", " ", 2, 14, 0},
                                         MeasureCase{"UnknownCodePointTrimsLikeTheQuestionMark", "\xC3\xA0", 1, 7, 6},
                                         MeasureCase{"Version", "v0.1.0", 2, 84, 82}),
                         [](const auto& info) { return std::string(info.param.name); });

using DrawTextTest = CanvasTest;

// The lit pixels of the glyph at the scale, cell origin (x, y).
void ExpectGlyphAt(const PixelImage& image, const Glyph& glyph, int x, int y, int scale, int advance)
{
    // The whole cell is walked, gap columns included, so a stray pixel fails as much as a missing
    // one. A failed assertion returns from this helper only; the caller carries on with its next
    // glyph.
    for (int r = 0; r < 8 * scale; ++r) {
        for (int c = 0; c < advance * scale; ++c) {
            const int column = c / scale;
            const bool lit = column < 7 && (glyph[size_t(r / scale)] >> (6 - column)) & 1;
            ASSERT_EQ(image.At(x + c, y + r) == Ink, lit) << "column " << c << " row " << r;
        }
    }
}

TEST_F(DrawTextTest, TheFixedGlyphsLightExactlyTheirPixels)
{
    for (int scale : {1, 3}) {
        // Pixels left from the scale before would count as lit in this pass.
        canvas.Clear();
        DrawText(renderer(), "A0?\xC3\x84\xC2\xA9", 10.0f, 20.0f, scale, Ink);
        const PixelImage image = canvas.ReadPixels();
        int x = 10;
        for (uint32_t cp : {uint32_t('A'), uint32_t('0'), uint32_t('?'), 0xC4u, 0xA9u}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " code point " << std::hex << cp);
            ExpectGlyphAt(image, FontGlyphTable.at(cp), x, 20, scale, GlyphAdvance(cp));
            x += GlyphAdvance(cp) * scale;
        }
        // Four advances of 7 and then a glyph lit up to its column 6: at scale 1 the last lit
        // pixel is 10 + 35 - 1 = 44, and nothing may be lit to the right of it.
        EXPECT_EQ(FindLit(image).x1, 10 + (4 * 7 + 7) * scale - 1);
    }
}

// A German line as the screens show it: every letter, umlauts, sharp s and accents included,
// lights exactly its glyph's pixels at its place in the line.
TEST_F(DrawTextTest, GermanLineDrawsEveryLetterAsItsGlyph)
{
    // The literal is broken wherever a letter that is also a hex digit follows an escape, as in
    // "bung" or "e", because a \x escape takes in every hex digit after it.
    const std::string line = "\xC3\x9C" "bung: Gr\xC3\xB6\xC3\x9F" "e, \xC3\x84pfel & \xC3\x96l f\xC3\xBCr Caf\xC3\xA9 "
                             "\xC3\x84RGER \xC3\x9C" "BER \xC3\x96L CAF\xC3\x89 STRA\xE1\xBA\x9E" "E";
    constexpr int Scale = 2;
    DrawText(renderer(), line, 4.0f, 30.0f, Scale, Ink);
    const PixelImage image = canvas.ReadPixels();
    int x = 4;
    int umlauts = 0;
    ForEachCodePoint(line, [&](uint32_t cp) {
        SCOPED_TRACE(testing::Message() << "code point " << std::hex << cp << " at x " << std::dec << x);
        // Inside the callback this leaves only the current code point, and it keeps the look-up on
        // the next line from throwing for a missing glyph.
        ASSERT_TRUE(FontGlyphTable.count(cp));
        ExpectGlyphAt(image, FontGlyphTable.at(cp), x, 30, Scale, GlyphAdvance(cp));
        // Counts every letter beyond ASCII, the accented e and both sharp s forms included. The
        // total of 12 shows that characters are visited and not bytes, since those letters take 25
        // bytes.
        umlauts += cp > 0x7F;
        x += GlyphAdvance(cp) * Scale;
    });
    EXPECT_EQ(umlauts, 12);
    EXPECT_EQ(x, 4 + MeasureText(line, Scale));
}

TEST_F(DrawTextTest, InvalidBytesAndUnknownCodePointsShowQuestionMarks)
{
    // ED A0 80 encodes a surrogate, so its three bytes give three marks. C3 A0 is a valid
    // character without a glyph and gives one mark, not two.
    DrawText(renderer(), "\xED\xA0\x80\xC3\xA0", 0.0f, 0.0f, 2, Ink);
    const PixelImage image = canvas.ReadPixels();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectGlyphAt(image, FontGlyphTable.at('?'), i * 14, 0, 2, 7);
    }
    // The fourth mark starts at 42 and its rightmost lit column is 5, two pixels wide: 42 + 10 + 1
    // = 53.
    EXPECT_EQ(FindLit(image).x1, 3 * 14 + 5 * 2 + 1);
}

TEST_F(DrawTextTest, BlankGlyphsAdvanceWithoutDrawing)
{
    // Tab, space and DEL move the pen by 14 pixels each. The A is a literal of its own because it
    // would otherwise be read as part of the \x7F escape.
    DrawText(renderer(), "\t \x7F" "A", 0.0f, 0.0f, 2, Ink);
    const LitBox lit = FindLit(canvas.ReadPixels());
    EXPECT_EQ(lit.x0, 3 * 14 + 2); // A's first lit column is 1
}

TEST_F(DrawTextTest, SpacesSetNoDrawColour)
{
    // Values that differ from Ink in red, so a colour set for text with nothing to draw would show
    // up below.
    SDL_SetRenderDrawColor(renderer(), 1, 2, 3, 4);
    DrawText(renderer(), "   ", 0.0f, 0.0f, 2, Ink);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer(), &r, &g, &b, &a);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(FindLit(canvas.ReadPixels()).count, 0);
}

TEST_F(DrawTextTest, SharpSCodePointsDrawAlike)
{
    DrawText(renderer(), "\xC3\x9F", 0.0f, 0.0f, 2, Ink);
    DrawText(renderer(), "\xE1\xBA\x9E", 0.0f, 40.0f, 2, Ink);
    const PixelImage image = canvas.ReadPixels();
    EXPECT_EQ(Picture(image, 0, 0, 14, 16, {{Ink, '#'}}), Picture(image, 0, 40, 14, 16, {{Ink, '#'}}));
    // At scale 2, row 7 starts at y 14. This pixel is lit only if the letter's reach to the left
    // and its reach downwards both arrive on the canvas.
    EXPECT_EQ(image.At(0, 14), Ink) << "column 0, row 7";
}

TEST_F(DrawTextTest, CentredTextStartsHalfItsWidthLeft)
{
    // Half the full advance, 21, is taken off, not half the trimmed 39. The first lit column of A
    // is column 1, three pixels further right.
    DrawTextCentered(renderer(), "AB", 100.0f, 0.0f, 3, Ink); // 42 wide: starts at 79
    EXPECT_EQ(FindLit(canvas.ReadPixels()).x0, 79 + 3);
}

TEST_F(DrawTextTest, ManyGlyphsDrawLikeOneByOne)
{
    std::string line;
    for (int i = 0; i < 120; ++i) {
        line += "WM#@";
    }
    DrawText(renderer(), line, 0.0f, 0.0f, 1, Ink);
    const PixelImage image = canvas.ReadPixels();
    // The 480 glyphs need 3360 pixels, far more than the canvas has. The first 180 end at x 1260,
    // so each cell compared here lies wholly inside it.
    for (int i = 0; i < 4 * 45; ++i) {
        const uint32_t cp = uint32_t("WM#@"[i % 4]);
        SCOPED_TRACE(i);
        ExpectGlyphAt(image, FontGlyphTable.at(cp), i * 7, 0, 1, 7);
    }
}

// Every lit square of every glyph filled one by one, on the target or not: the drawing that
// DrawText must match pixel for pixel.
void DrawEveryGlyphSquare(SDL_Renderer* renderer, std::string_view text, float x, float y, int scale)
{
    SetDrawColor(renderer, Ink);
    float pen = x;
    ForEachCodePoint(text, [&](uint32_t cp) {
        const auto found = FontGlyphTable.find(cp);
        // An unknown code point falls back to the question mark, as in DrawText; without that the
        // two drawings could not agree on such text.
        const Glyph& glyph = found != FontGlyphTable.end() ? found->second : FontGlyphTable.at('?');
        for (int r = 0; cp != ' ' && r < GlyphRows; ++r) {
            for (int c = 0; c < GlyphColumns; ++c) {
                if ((glyph[size_t(r)] >> (GlyphColumns - 1 - c)) & 1) {
                    // The pen keeps the fraction of the starting x and no square is rounded here,
                    // so at fractional positions the renderer alone decides which pixels a square
                    // covers.
                    const SDL_FRect square{pen + float(c * scale), y + float(r * scale), float(scale), float(scale)};
                    SDL_RenderFillRect(renderer, &square);
                }
            }
        }
        pen += float(GlyphAdvance(cp) * scale);
    });
}

// The whole output, the letterbox bars included.
PixelImage ReadWholeOutput(SDL_Renderer* renderer)
{
    // The logical presentation is switched off just for the read, so that the image spans the real
    // output, and is then restored with the same size and mode. Without the restore, the next
    // drawing would land in other coordinates.
    int w = 0, h = 0;
    SDL_RendererLogicalPresentation mode = SDL_LOGICAL_PRESENTATION_DISABLED;
    SDL_GetRenderLogicalPresentation(renderer, &w, &h, &mode);
    SDL_SetRenderLogicalPresentation(renderer, 0, 0, SDL_LOGICAL_PRESENTATION_DISABLED);
    PixelImage image = ReadRendererPixels(renderer);
    SDL_SetRenderLogicalPresentation(renderer, w, h, mode);
    return image;
}

// Lines across every edge of the target and wholly beyond each, at fractional positions too.
struct PlacedLine {
    float x;
    float y;
    int scale;
};

std::vector<PlacedLine> LinesAcrossTheEdges(float width, float height)
{
    std::vector<PlacedLine> lines;
    for (const int scale : {1, 3}) {
        // A line is eight rows high, so at y = -cell it ends exactly at the target's top edge, and
        // at -cell + 1.5 only its lowest 1.5 units come into view.
        const float cell = float(8 * scale);
        // At about seven columns a glyph the test's 37 glyphs come to some 260 units at scale 1,
        // so from -400.5 the line ends before the target begins. At scale 3 it is three times as
        // long and crosses the left edge.
        for (const float x : {-400.5f, -cell + 0.5f, 0.0f, width - 20.25f, width - 1.0f, width + 2.0f}) {
            for (const float y : {-cell, -cell + 1.5f, height / 2, height - 2.5f, height}) {
                lines.push_back({x, y, scale});
            }
        }
    }
    return lines;
}

// Dense letters are mixed with glyphs that reach column 0, column 6 or row 7, so leaving out one
// column or row too many at an edge would lose a lit pixel.
const std::string EdgeText = "W@M#\xC2\xA9 Q%/\xC3\x9F W@M#\xC2\xA9 Q%/\xC3\x9F W@M#\xC2\xA9 Q%/\xC3\x9F W@M#";

// On the 1:1 canvas, letterboxed into a larger and a smaller output, at render scale 2 and into a
// texture target: the pixels of both drawings are the same, bars included.
TEST(DrawTextBoundsTest, LinesAcrossTheTargetsEdgesLightWhatEveryGlyphWould)
{
    // Declared outside the loop, so SDL stays up while one canvas after another is made and
    // destroyed.
    SdlSession session;
    ASSERT_TRUE(session.ok()) << SDL_GetError();
    struct Target {
        const char* name;
        int outputWidth;
        int outputHeight;
        int logicalWidth;
        float renderScale;
        int textureSize; // 0: the window
    };
    for (const Target& target : {Target{"OneToOne", 1280, 720, 1280, 1.0f, 0},
                                 Target{"LetterboxedIntoALargerOutput", 1920, 1080, 960, 1.0f, 0},
                                 Target{"LetterboxedIntoASmallerOutput", 800, 600, 1280, 1.0f, 0},
                                 Target{"RenderScaleTwo", 640, 480, 0, 2.0f, 0},
                                 Target{"TextureTarget", 320, 240, 0, 1.0f, 90}}) {
        SCOPED_TRACE(target.name);
        HeadlessCanvas canvas(target.outputWidth, target.outputHeight, target.logicalWidth);
        ASSERT_TRUE(canvas.ok()) << SDL_GetError();
        SDL_Renderer* renderer = canvas.renderer();
        SDL_Texture* texture = nullptr;
        if (target.textureSize > 0) {
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, target.textureSize,
                                        target.textureSize);
            ASSERT_NE(texture, nullptr) << SDL_GetError();
            ASSERT_TRUE(SDL_SetRenderTarget(renderer, texture));
        }
        // SDL keeps the scale and the viewport for each render target, so the target has to be
        // chosen before either is set or read.
        SDL_SetRenderScale(renderer, target.renderScale, target.renderScale);
        SDL_Rect viewport{};
        // The edges come from the viewport and not from the table, because the scale and the
        // target change the coordinates: 640 by 480 at render scale 2 is only 320 by 240 units.
        SDL_GetRenderViewport(renderer, &viewport);
        const auto read = [&] { return texture ? ReadRendererPixels(renderer) : ReadWholeOutput(renderer); };
        const auto clear = [&] {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        };
        for (const PlacedLine& line : LinesAcrossTheEdges(float(viewport.w), float(viewport.h))) {
            SCOPED_TRACE(testing::Message() << "at " << line.x << ", " << line.y << " scale " << line.scale);
            clear();
            DrawEveryGlyphSquare(renderer, EdgeText, line.x, line.y, line.scale);
            const PixelImage expected = read();
            clear();
            DrawText(renderer, EdgeText, line.x, line.y, line.scale, Ink);
            const PixelImage drawn = read();
            ASSERT_EQ(drawn.width, expected.width);
            ASSERT_TRUE(drawn.pixels == expected.pixels);
        }
        if (texture) {
            // The renderer returns to its default target before the texture it was drawing into is
            // destroyed.
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_DestroyTexture(texture);
        }
    }
}

// A text of a million glyphs queues no more drawing than the part of it that fits on the canvas,
// and lights the same pixels.
TEST_F(DrawTextTest, AMillionGlyphsQueueNoMoreThanTheLineThatFits)
{
    // 182 glyphs cover 1274 of the 1280 columns and one more crosses the right edge, so 183 are
    // all that can light a pixel in a line starting at 0.
    const std::string fits(1280 / 7 + 1, 'W');
    const std::string huge(size_t(1) << 20, 'W');
    DrawText(renderer(), fits, 0.0f, 0.0f, 1, Ink); // the queue's room for one line, made once
    const PixelImage expected = canvas.ReadPixels();
    canvas.Clear();
    // Reading pixels makes SDL carry out the drawing still queued, the clear included, so nothing
    // is pending when the heap is measured.
    canvas.ReadPixels();
    const auto inUse = [] {
        const struct mallinfo2 heap = mallinfo2();
        return heap.uordblks + heap.hblkhd; // mapped blocks too: the queue's buffer is one
    };
    // Both strings exist by now, so the megabyte of text itself is in both figures and not in
    // their difference.
    const size_t before = inUse();
    if (before == 0) {
        GTEST_SKIP() << "no heap figures under this allocator";
    }
    DrawText(renderer(), huge, 0.0f, 0.0f, 1, Ink);
    const size_t after = inUse();
    // The allowance is 1,048,576 bytes for as many glyphs, one byte each. Queuing even a single
    // rectangle for each glyph would exceed it many times over.
    EXPECT_LT(after, before + (size_t(1) << 20)) << "bytes in use grew by " << after - before;
    EXPECT_TRUE(canvas.ReadPixels().pixels == expected.pixels);
}

struct UpperCase {
    const char* name;
    std::string text;
    std::string upper;
};

class ToUpperForFontTest : public testing::TestWithParam<UpperCase> {};

TEST_P(ToUpperForFontTest, UpperCasesWhatTheFontHas)
{
    EXPECT_EQ(ToUpperForFont(GetParam().text), GetParam().upper);
}

// A letter changes only if the font has its capital: U+00E0 stays as it is. Both sharp s forms end
// as the two-byte one, and an invalid byte becomes a question mark.
INSTANTIATE_TEST_SUITE_P(Texts, ToUpperForFontTest,
                         testing::Values(UpperCase{"SharpSStays", "stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},
                                         UpperCase{"CapitalSharpSBecomesTheTwoByteForm", "\xE1\xBA\x9E", "\xC3\x9F"},
                                         UpperCase{"Umlauts", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA9", "\xC3\x84\xC3\x96\xC3\x9C\xC3\x89"},
                                         UpperCase{"KeyName", "F1-key_x", "F1-KEY_X"},
                                         UpperCase{"NoCapitalInTheFont", "\xC3\xA0", "\xC3\xA0"},
                                         UpperCase{"InvalidByte", "\xFF", "?"},
                                         UpperCase{"FourBytesStay", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppendUtf8Test, EncodesAndRefusesAboveTheLastCodePoint)
{
    std::string text;
    AppendUtf8(text, 0xE9);
    EXPECT_EQ(text, "\xC3\xA9");
    text.clear();
    AppendUtf8(text, 0x110000);
    EXPECT_EQ(text, "?");
}

TEST(AppendUtf8Test, DecodingGivesBackEveryCodePoint)
{
    // Every code point below 0x3000 is tried, which covers the one- and two-byte forms and the
    // change to three bytes at 0x800. From there on every 97th is enough to pass through the
    // three- and four-byte forms.
    for (uint32_t cp = 0; cp <= MaxCodePoint; cp += (cp < 0x3000 ? 1 : 97)) {
        // Surrogates have no valid UTF-8 form, and the decoder turns their bytes into question
        // marks, so they cannot come back unchanged.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        std::string text;
        AppendUtf8(text, cp);
        const Utf8Step step = DecodeUtf8At(text, 0);
        ASSERT_EQ(step.codePoint, cp);
        // The length must cover exactly the bytes written, or a caller stepping through a text
        // would land inside the next character.
        ASSERT_EQ(step.length, text.size());
    }
}

} // namespace
