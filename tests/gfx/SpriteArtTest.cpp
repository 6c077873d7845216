/*
 * Holds the built-in sprite pictures to a table of run counts, extents and palettes, and checks
 * features of single pictures that make them readable on screen. SpriteDefinitionOf gives a sprite
 * as runs, each a strip of one palette colour in one row; a pixel that no run covers is
 * transparent. PixelsOf and LettersOf unpack the runs into a grid, and the picture tests look at
 * that grid, partly through At. A changed picture can therefore touch its table row, the overall
 * run total and its own picture test at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gfx/SpriteArt.h"

namespace {

constexpr PackedColor Rgb(uint8_t r, uint8_t g, uint8_t b) { return MakePackedColor(r, g, b); }

// Painted area in cell pixels with both ends included, so columns 3 to 12 are ten columns.
struct Extent {
    int firstColumn;
    int lastColumn;
    int firstRow;
    int lastRow;
};
constexpr std::optional<Extent> Whole = std::nullopt; // every pixel of the cell is painted

struct SpriteCase {
    SpriteId id;
    const char* name;
    size_t runs;
    std::optional<Extent> extent;
    std::vector<PackedColor> palette; // in order of first use
};

// A row's index is its sprite id, which the run total test relies on and checks, so a new sprite
// has to go in at the place of its id. The run counts add up to the 997 expected there. Each
// palette lists the colours in the order in which the runs, read row by row, first use them.
const SpriteCase SpriteCases[] = {
    {SpritePlayer, "SpritePlayer", 67, Extent{3, 12, 1, 14}, {Rgb(210, 214, 220), Rgb(90, 96, 110), Rgb(44, 94, 150), Rgb(68, 132, 188), Rgb(28, 30, 36), Rgb(170, 220, 245), Rgb(48, 108, 165), Rgb(140, 88, 58), Rgb(250, 170, 95)}},
    {SpritePlayerInvincible, "SpritePlayerInvincible", 69, Extent{3, 12, 1, 14}, {Rgb(255, 244, 212), Rgb(194, 150, 82), Rgb(255, 214, 132), Rgb(255, 188, 84), Rgb(95, 70, 28), Rgb(255, 246, 206), Rgb(194, 142, 60), Rgb(184, 122, 42)}},
    {SpritePlayerDual, "SpritePlayerDual", 69, Extent{3, 12, 1, 14}, {Rgb(210, 214, 220), Rgb(225, 230, 236), Rgb(90, 96, 110), Rgb(44, 94, 150), Rgb(68, 132, 188), Rgb(28, 30, 36), Rgb(170, 220, 245), Rgb(48, 108, 165), Rgb(140, 88, 58), Rgb(250, 170, 95)}},
    {SpritePlayerInvincibleDual, "SpritePlayerInvincibleDual", 69, Extent{3, 12, 1, 14}, {Rgb(255, 244, 212), Rgb(255, 248, 218), Rgb(194, 150, 82), Rgb(255, 214, 132), Rgb(255, 188, 84), Rgb(95, 70, 28), Rgb(255, 246, 206), Rgb(194, 142, 60), Rgb(184, 122, 42)}},
    {SpriteEnemyLight, "SpriteEnemyLight", 71, Extent{3, 12, 1, 14}, {Rgb(230, 170, 92), Rgb(118, 98, 82), Rgb(34, 32, 30), Rgb(140, 88, 58), Rgb(142, 118, 98), Rgb(168, 96, 60), Rgb(90, 92, 98), Rgb(205, 190, 160), Rgb(100, 84, 70)}},
    {SpriteEnemyHeavy, "SpriteEnemyHeavy", 75, Extent{2, 13, 1, 14}, {Rgb(220, 164, 88), Rgb(104, 88, 72), Rgb(30, 28, 26), Rgb(140, 88, 58), Rgb(128, 108, 88), Rgb(156, 90, 54), Rgb(82, 84, 90), Rgb(208, 190, 160), Rgb(194, 176, 146), Rgb(88, 72, 58)}},
    {SpriteBarrier, "SpriteBarrier", 40, Extent{1, 14, 4, 11}, {Rgb(95, 95, 105), Rgb(140, 140, 150), Rgb(235, 215, 95)}},
    {SpriteLog, "SpriteLog", 20, Extent{0, 15, 5, 11}, {Rgb(118, 78, 42), Rgb(133, 92, 55), Rgb(160, 120, 80)}},
    {SpriteRock, "SpriteRock", 45, Extent{2, 13, 2, 13}, {Rgb(132, 138, 146), Rgb(118, 123, 130), Rgb(108, 113, 120), Rgb(94, 98, 105), Rgb(70, 74, 84), Rgb(80, 86, 98), Rgb(66, 70, 76)}},
    {SpriteFirstAidKit, "SpriteFirstAidKit", 48, Extent{2, 13, 2, 13}, {Rgb(75, 210, 120), Rgb(90, 225, 135), Rgb(245, 250, 245)}},
    {SpriteBomb, "SpriteBomb", 30, Extent{3, 12, 1, 12}, {Rgb(255, 210, 90), Rgb(205, 215, 235), Rgb(245, 245, 255)}},
    {SpriteInvincibility, "SpriteInvincibility", 48, Extent{2, 13, 2, 13}, {Rgb(80, 140, 255), Rgb(120, 190, 255), Rgb(240, 245, 255)}},
    {SpriteDualWeapon, "SpriteDualWeapon", 64, Extent{2, 13, 2, 13}, {Rgb(255, 190, 70), Rgb(255, 220, 95), Rgb(150, 90, 20)}},
    {SpriteRoad, "SpriteRoad", 28, Whole, {Rgb(90, 95, 100), Rgb(84, 88, 92), Rgb(104, 108, 112), Rgb(76, 80, 85)}},
    {SpriteBridgeRoad, "SpriteBridgeRoad", 90, Whole, {Rgb(112, 118, 126), Rgb(78, 82, 88), Rgb(90, 95, 100), Rgb(84, 88, 92), Rgb(138, 146, 156), Rgb(104, 108, 112), Rgb(76, 80, 85)}},
    {SpriteGroundSoil, "SpriteGroundSoil", 28, Whole, {Rgb(65, 50, 28), Rgb(78, 62, 37), Rgb(55, 43, 24), Rgb(82, 65, 39)}},
    {SpriteGroundWater, "SpriteGroundWater", 22, Whole, {Rgb(55, 155, 205), Rgb(85, 180, 225), Rgb(40, 132, 186)}},
    {SpriteGroundEarth, "SpriteGroundEarth", 34, Whole, {Rgb(120, 92, 58), Rgb(106, 80, 50), Rgb(133, 102, 66), Rgb(103, 78, 48)}},
    {SpriteGroundGrass, "SpriteGroundGrass", 44, Whole, {Rgb(78, 180, 65), Rgb(62, 152, 52), Rgb(58, 145, 50), Rgb(95, 205, 80), Rgb(100, 210, 86)}},
    {SpriteBushEarth, "SpriteBushEarth", 19, Extent{1, 14, 5, 12}, {Rgb(95, 190, 75), Rgb(108, 210, 86), Rgb(82, 164, 66), Rgb(88, 175, 70), Rgb(72, 145, 58)}},
    {SpriteBushGrass, "SpriteBushGrass", 17, Extent{1, 13, 5, 12}, {Rgb(136, 248, 112), Rgb(105, 210, 85), Rgb(116, 228, 93), Rgb(120, 235, 98), Rgb(92, 188, 76)}},
};

// The sprite's pixels as colours; nullopt where transparent.
using Pixels = std::array<std::array<std::optional<PackedColor>, SpriteSize>, SpriteSize>;

Pixels PixelsOf(const SpriteDefinition& sprite)
{
    Pixels pixels{};
    for (const SpriteRun& run : sprite.runs) {
        for (int x = run.x; x < run.x + run.w && x < SpriteSize; ++x) {
            // The limit on x and the two remainders keep a run with bad numbers inside the array
            // and the palette. Such a run is reported by RunsAreTheMaximalStripsInRowOrder, not
            // here.
            pixels[run.y % SpriteSize][size_t(x)] = sprite.palette[run.colour % sprite.palette.size()];
        }
    }
    return pixels;
}

// The picture with the palette's letters, as the art is written.
std::vector<std::string> LettersOf(const SpriteDefinition& sprite)
{
    std::vector<std::string> rows(SpriteSize, std::string(SpriteSize, '.'));
    for (const SpriteRun& run : sprite.runs) {
        for (int x = run.x; x < run.x + run.w; ++x) {
            // Index 0 is 'a', and indexes are given out in order of first use, so the player's 'c'
            // is the third colour of its palette, (44, 94, 150).
            rows[run.y][size_t(x)] = char('a' + run.colour);
        }
    }
    return rows;
}

class SpriteDefinitionTest : public testing::TestWithParam<SpriteCase> {};

TEST_P(SpriteDefinitionTest, HasItsRunCountAndPalette)
{
    const SpriteDefinition sprite = SpriteDefinitionOf(GetParam().id);
    EXPECT_EQ(sprite.runs.size(), GetParam().runs);
    // The letter pictures further down fix the layout alone; this comparison ties each letter to
    // its colour, since the order counts too.
    EXPECT_EQ(std::vector<PackedColor>(sprite.palette.begin(), sprite.palette.end()), GetParam().palette);
}

TEST_P(SpriteDefinitionTest, RunsAreTheMaximalStripsInRowOrder)
{
    const SpriteDefinition sprite = SpriteDefinitionOf(GetParam().id);
    std::array<std::array<bool, SpriteSize>, SpriteSize> covered{};
    const SpriteRun* previous = nullptr;
    for (const SpriteRun& run : sprite.runs) {
        // These four are ASSERT and not EXPECT because the numbers index the covered grid below; a
        // run outside the cell must end the test before that.
        ASSERT_GE(run.w, 1);
        ASSERT_LE(run.x + run.w, SpriteSize);
        ASSERT_LT(run.y, SpriteSize);
        ASSERT_LT(run.colour, sprite.palette.size());
        for (int x = run.x; x < run.x + run.w; ++x) {
            EXPECT_FALSE(covered[run.y][size_t(x)]) << "overlap at " << x << ", " << int(run.y);
            covered[run.y][size_t(x)] = true;
        }
        if (previous) {
            const bool later = run.y > previous->y || (run.y == previous->y && run.x >= previous->x + previous->w);
            EXPECT_TRUE(later) << "run at " << int(run.x) << ", " << int(run.y) << " out of order";
            // Two touching strips of one colour must be stored as a single run: x 3 with w 2
            // followed by x 5 in the same colour should have been one run from x 3. Without this
            // rule the same picture could be cut up in several ways and its run count would mean
            // little.
            const bool touches = run.y == previous->y && run.x == previous->x + previous->w;
            EXPECT_FALSE(touches && run.colour == previous->colour)
                << "run at " << int(run.x) << ", " << int(run.y) << " continues the one before";
        }
        previous = &run;
    }
}

TEST_P(SpriteDefinitionTest, PaletteIsOpaqueAndInOrderOfFirstUse)
{
    const SpriteDefinition sprite = SpriteDefinitionOf(GetParam().id);
    for (PackedColor color : sprite.palette) {
        // Transparency is expressed by leaving a pixel without a run, so a palette colour has no
        // need of a lower alpha.
        EXPECT_EQ(PackedAlpha(color), 255);
    }
    // The number of colours met so far, which is also the index the next new colour must have.
    // Runs with colours 0, 1, 0, 2 raise it to 1, 2, 2, 3; a colour 3 arriving while it stands at
    // 2 has skipped one and fails.
    size_t nextNew = 0;
    for (const SpriteRun& run : sprite.runs) {
        if (run.colour == nextNew) {
            ++nextNew;
        }
        EXPECT_LT(run.colour, nextNew) << "colour " << int(run.colour) << " used before colour " << nextNew;
    }
    EXPECT_EQ(nextNew, sprite.palette.size()) << "a palette colour is never used";
}

TEST_P(SpriteDefinitionTest, StaysInsideItsExtent)
{
    const SpriteDefinition sprite = SpriteDefinitionOf(GetParam().id);
    const Pixels pixels = PixelsOf(sprite);
    // The first values start past the far end and the last ones before the near end, so a sprite
    // without pixels ends at 16 and -1 and fails against its extent.
    int firstColumn = SpriteSize, lastColumn = -1, firstRow = SpriteSize, lastRow = -1, painted = 0;
    for (int y = 0; y < SpriteSize; ++y) {
        for (int x = 0; x < SpriteSize; ++x) {
            if (pixels[size_t(y)][size_t(x)]) {
                firstColumn = std::min(firstColumn, x);
                lastColumn = std::max(lastColumn, x);
                firstRow = std::min(firstRow, y);
                lastRow = std::max(lastRow, y);
                ++painted;
            }
        }
    }
    // A full cell is checked by count, 16 * 16 = 256, because a tile with a hole in it could still
    // reach all four edges.
    if (!GetParam().extent) {
        EXPECT_EQ(painted, SpriteSize * SpriteSize);
        return;
    }
    const Extent& e = *GetParam().extent;
    EXPECT_EQ(firstColumn, e.firstColumn);
    EXPECT_EQ(lastColumn, e.lastColumn);
    EXPECT_EQ(firstRow, e.firstRow);
    EXPECT_EQ(lastRow, e.lastRow);
}

INSTANTIATE_TEST_SUITE_P(AllSprites, SpriteDefinitionTest, testing::ValuesIn(SpriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteArtTest, EverySpriteIsDefinedWithNineHundredNinetySevenRunsInAll)
{
    size_t runs = 0;
    for (uint32_t id = 0; id < SpriteCount; ++id) {
        EXPECT_EQ(SpriteCases[id].id, id);
        runs += SpriteDefinitionOf(id).runs.size();
    }
    EXPECT_EQ(runs, 997u);
}

TEST(SpriteArtTest, IdsOutsideTheAtlasHaveNoPicture)
{
    // SpriteCount is the first id past the end and uint32_t(-1) the largest value, 4294967295;
    // both must come back without runs.
    EXPECT_TRUE(SpriteDefinitionOf(SpriteCount).runs.empty());
    EXPECT_TRUE(SpriteDefinitionOf(uint32_t(-1)).runs.empty());
}

// The three pictures that are fixed down to the pixel.
TEST(SpriteArtTest, PlayerLightEnemyAndGrassAreTheGivenPictures)
{
    EXPECT_EQ(LettersOf(SpriteDefinitionOf(SpritePlayer)),
              (std::vector<std::string>{
                  "................", ".....a.aa.a.....", "....aabaabaa....", ".......aa.......", "....cddddddc....",
                  "...ecdffffdce...", "...ecdffffdce...", "...ecdffffdce...", "...ecddddddce...", "...ecdggggdce...",
                  "...ecdggggdce...", "...ecddddddce...", "...echcccchce...", "....cccccccc....", ".....i....i.....",
                  "................"}));
    EXPECT_EQ(LettersOf(SpriteDefinitionOf(SpriteEnemyLight)),
              (std::vector<std::string>{
                  "................", "......a..a......", "....bbbbbbbb....", "...cbdbbbbdbc...", "...cbeeeeeebc...",
                  "...cbefeefebc...", "...cbefeefebc...", "...cbeeeeeebc...", "...cbeggggebc...", "...cbeggggebc...",
                  "...cbeggggebc...", "....beeeeeeb....", ".......hh.......", "....hhihhihh....", ".....h.hh.h.....",
                  "................"}));
    EXPECT_EQ(LettersOf(SpriteDefinitionOf(SpriteGroundGrass)),
              (std::vector<std::string>{
                  "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aabbaaaaaaaaaaaa", "aabbaaaaaaaccaaa", "aabbaaaaaaaccaaa",
                  "aaaaaaaaaaaccaaa", "aaaaaaddaaaccaaa", "aaaaaaddaaaccaaa", "aaaaaaddaaaaaaaa", "aaaaaaddaaaaaaaa",
                  "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaeeeaaaaa", "aaaaaaaaeeeaaaaa", "aaaaaaaaaaaaaaaa",
                  "aaaaaaaaaaaaaaaa"}));
}

// Rows of a that differ from the rows of b.
std::vector<int> DifferingRows(const Pixels& a, const Pixels& b)
{
    std::vector<int> rows;
    for (int y = 0; y < SpriteSize; ++y) {
        // This compares rows of optionals, so a pixel painted in one picture and transparent in
        // the other counts as a difference, just like a change of colour.
        if (a[size_t(y)] != b[size_t(y)]) {
            rows.push_back(y);
        }
    }
    return rows;
}

TEST(PlayerVariantTest, DualWeaponAddsTwinBarrelsAtTheNoseOnly)
{
    struct Variant {
        SpriteId plain;
        SpriteId dual;
        PackedColor barrel;
    };
    for (const Variant& v : {Variant{SpritePlayer, SpritePlayerDual, Rgb(225, 230, 236)},
                             Variant{SpritePlayerInvincible, SpritePlayerInvincibleDual, Rgb(255, 248, 218)}}) {
        SCOPED_TRACE(v.dual);
        const Pixels plain = PixelsOf(SpriteDefinitionOf(v.plain));
        const Pixels dual = PixelsOf(SpriteDefinitionOf(v.dual));
        EXPECT_EQ(DifferingRows(plain, dual), (std::vector<int>{1, 2, 3}));
        std::set<int> barrelColumns;
        for (int y = 0; y < SpriteSize; ++y) {
            for (int x = 0; x < SpriteSize; ++x) {
                // Collects where the barrel colour occurs, which must be columns 6 and 9 within
                // rows 1 to 3. It does not ask for both columns in each row; that each prong is
                // unbroken is left to the next test.
                if (dual[size_t(y)][size_t(x)] == v.barrel) {
                    EXPECT_TRUE(y >= 1 && y <= 3) << x << ", " << y;
                    barrelColumns.insert(x);
                }
            }
        }
        EXPECT_EQ(barrelColumns, (std::set<int>{6, 9}));
    }
}

// Perceived brightness, 0..255.
double Luma(PackedColor c) { return 0.299 * PackedRed(c) + 0.587 * PackedGreen(c) + 0.114 * PackedBlue(c); }

// Two colours a player tells apart at a glance on a small sprite.
bool Contrasts(PackedColor a, PackedColor b) { return std::abs(Luma(a) - Luma(b)) >= 40.0; }

// The barrels (columns 6 and 9 of rows 1-3) are pale prongs: nothing else rises beside them
// above the mount, and whatever lies left, right or below them is another shade, on the blue body
// and on the golden one.
TEST(PlayerVariantTest, DualBarrelsStandApartAsTwoProngs)
{
    for (SpriteId id : {SpritePlayerDual, SpritePlayerInvincibleDual}) {
        SCOPED_TRACE(id);
        const Pixels dual = PixelsOf(SpriteDefinitionOf(id));
        // The middle of the left prong gives the reference shade. The other prong pixels may
        // differ from it as long as their brightness stays less than 40 away.
        const PackedColor barrel = *dual[2][6];
        for (int x : {6, 9}) {
            for (int y = 1; y <= 3; ++y) {
                const auto& pixel = dual[size_t(y)][size_t(x)];
                ASSERT_TRUE(pixel) << x << ", " << y;
                EXPECT_FALSE(Contrasts(*pixel, barrel)) << "the prong breaks at " << x << ", " << y;
                // On the blue car the barrel (225, 230, 236) has a brightness of about 229. A
                // neighbour of (90, 96, 110), at about 96, stands out from it, while the nose's
                // pale (210, 214, 220), at about 213, is too close and would fail. A transparent
                // neighbour passes.
                for (int side : {x - 1, x + 1}) {
                    const auto& beside = dual[size_t(y)][size_t(side)];
                    EXPECT_TRUE(!beside || Contrasts(*beside, barrel)) << "beside " << x << ", " << y;
                }
            }
            const auto& below = dual[4][size_t(x)];
            EXPECT_TRUE(!below || Contrasts(*below, barrel)) << "below column " << x;
        }
        // Row 3 is left out because the mount may show between the prongs there; the contrast
        // check above already covers the pixels beside them.
        for (int y = 1; y <= 2; ++y) {
            for (int x = 0; x < SpriteSize; ++x) {
                EXPECT_EQ(bool(dual[size_t(y)][size_t(x)]), x == 6 || x == 9) << x << ", " << y;
            }
        }
    }
}

TEST(PlayerVariantTest, InvincibleRecoloursTheCarAndFillsTwoNosePixels)
{
    const Pixels plain = PixelsOf(SpriteDefinitionOf(SpritePlayer));
    const Pixels golden = PixelsOf(SpriteDefinitionOf(SpritePlayerInvincible));
    // Maps each plain colour to the golden one found in its place. The first meeting sets the
    // entry, as emplace leaves an existing one alone, and each later pixel of that colour has to
    // agree. The check runs one way: nine plain colours go to eight golden ones, so at least two
    // of them share a partner.
    std::map<PackedColor, PackedColor> recolour;
    for (int y = 0; y < SpriteSize; ++y) {
        for (int x = 0; x < SpriteSize; ++x) {
            const auto& from = plain[size_t(y)][size_t(x)];
            const auto& to = golden[size_t(y)][size_t(x)];
            if (!from) {
                continue;
            }
            ASSERT_TRUE(to) << x << ", " << y;
            const auto [entry, added] = recolour.emplace(*from, *to);
            EXPECT_EQ(entry->second, *to) << "colour layout differs at " << x << ", " << y;
        }
    }
    // (44, 94, 150) is 'c' in the player's picture; its golden partner must also fill the two
    // added pixels.
    const PackedColor body = recolour.at(Rgb(44, 94, 150));
    for (int y = 0; y < SpriteSize; ++y) {
        for (int x = 0; x < SpriteSize; ++x) {
            const bool extra = !plain[size_t(y)][size_t(x)] && golden[size_t(y)][size_t(x)];
            // Row 3 of the plain car is painted at columns 7 and 8 alone. The golden one widens it
            // to columns 6 to 9, and 6 and 9 are the columns in which the dual barrels stand.
            const bool expected = y == 3 && (x == 6 || x == 9);
            EXPECT_EQ(extra, expected) << x << ", " << y;
            if (expected) {
                EXPECT_EQ(golden[size_t(y)][size_t(x)], body);
            }
        }
    }
}

// The picture's colour at (x, y); nullopt outside the cell or where transparent.
std::optional<PackedColor> At(const Pixels& pixels, int x, int y)
{
    // Callers may ask one step outside the cell, as the rock outline check does with x - 1 or y +
    // 1, and then see the same answer as for a transparent pixel.
    if (x < 0 || y < 0 || x >= SpriteSize || y >= SpriteSize) {
        return std::nullopt;
    }
    return pixels[size_t(y)][size_t(x)];
}

// Three dark grey posts at both ends and in the middle, each as high as the barrier, with
// horizontal bands two rows high running unbroken from post to post.
TEST(SpritePictureTest, BarrierBandsRunUnbrokenBetweenFullHeightPosts)
{
    const Pixels barrier = PixelsOf(SpriteDefinitionOf(SpriteBarrier));
    const PackedColor post = Rgb(95, 95, 105);
    const std::set<PackedColor> bandColors = {Rgb(140, 140, 150), Rgb(235, 215, 95)};
    constexpr int Top = 4, Bottom = 11, Left = 1, Right = 14;
    std::set<int> postColumns;
    // A column is a post if all its rows have the post colour; a transparent pixel compares
    // unequal and rules it out. Columns 1 and 14 are posts one pixel wide, 7 and 8 together the
    // middle one.
    for (int x = Left; x <= Right; ++x) {
        bool whole = true;
        for (int y = Top; y <= Bottom; ++y) {
            whole = whole && At(barrier, x, y) == post;
        }
        if (whole) {
            postColumns.insert(x);
        }
    }
    EXPECT_EQ(postColumns, (std::set<int>{Left, 7, 8, Right}));

    std::vector<PackedColor> bands;
    for (int y = Top; y <= Bottom; ++y) {
        std::set<PackedColor> row;
        for (int x = Left; x <= Right; ++x) {
            if (!postColumns.count(x)) {
                ASSERT_TRUE(At(barrier, x, y)) << x << ", " << y;
                row.insert(*At(barrier, x, y));
            }
        }
        ASSERT_EQ(row.size(), 1u) << "row " << y << " is not one band";
        EXPECT_TRUE(bandColors.count(*row.begin())) << "row " << y;
        bands.push_back(*row.begin());
    }
    // Rows 4 to 11 make eight entries, so the pairs are rows 4-5, 6-7, 8-9 and 10-11, and i + 1
    // stays in range. As two band colours are allowed and neighbouring pairs must differ, the
    // bands have to alternate.
    for (size_t i = 0; i < bands.size(); i += 2) {
        EXPECT_EQ(bands[i], bands[i + 1]) << "band at row " << Top + int(i) << " is not two rows high";
        if (i > 0) {
            EXPECT_NE(bands[i], bands[i - 1]) << "bands at row " << Top + int(i) << " run together";
        }
    }
}

// The white emblem: a stem with a long arm and, below it, a second bar that is shorter.
TEST(SpritePictureTest, InvincibilityBarBelowTheArmIsShorter)
{
    const Pixels box = PixelsOf(SpriteDefinitionOf(SpriteInvincibility));
    const PackedColor white = Rgb(240, 245, 255);
    std::vector<int> widths;
    for (int y = 0; y < SpriteSize; ++y) {
        int first = SpriteSize, last = -1;
        for (int x = 0; x < SpriteSize; ++x) {
            if (At(box, x, y) == white) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
        if (last >= 0) {
            // Columns x and 15 - x mirror each other, so a centred stretch such as 5 to 10 adds up
            // to 15.
            EXPECT_EQ(first + last, SpriteSize - 1) << "row " << y << " is off centre";
            // The width runs from the first to the last white pixel, gaps included. Rows without
            // white are skipped, so an index into widths counts white rows from the top of the
            // emblem and not rows of the cell.
            widths.push_back(last - first + 1);
        }
    }
    ASSERT_FALSE(widths.empty());
    // The narrowest row is taken as the stem and any wider row as a bar. Expecting exactly two
    // wider rows that do not touch means that each bar is one row high.
    const int stem = *std::min_element(widths.begin(), widths.end());
    std::vector<size_t> bars;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (widths[i] > stem) {
            bars.push_back(i);
        }
    }
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_GT(bars[0], 0u) << "the stem rises above the arm";
    EXPECT_GT(bars[1], bars[0] + 1) << "the bars are apart";
    EXPECT_LT(bars[1], widths.size() - 1) << "the stem goes on below the second bar";
    EXPECT_GT(widths[bars[0]], widths[bars[1]]);
}

// The rails down columns 1 and 14 are darker than the deck and its beams; a bright rivet on each.
TEST(SpritePictureTest, BridgeRailsAreDarkerThanTheDeck)
{
    const Pixels bridge = PixelsOf(SpriteDefinitionOf(SpriteBridgeRoad));
    std::map<PackedColor, int> deck;
    for (int y = 0; y < SpriteSize; ++y) {
        for (int x = 2; x <= 13; ++x) {
            // The dereference needs a painted pixel, which the table demands of this sprite by
            // giving its extent as Whole.
            ++deck[*At(bridge, x, y)];
        }
    }
    // The deck's surface is taken to be its most frequent colour. The comparison looks at the
    // counts, because the map itself is ordered by colour.
    const PackedColor surface = std::max_element(deck.begin(), deck.end(), [](const auto& a, const auto& b) {
                                    return a.second < b.second;
                                })->first;
    const PackedColor beam = *At(bridge, 7, 0);
    EXPECT_EQ(*At(bridge, 7, 8), beam);
    std::map<int, int> rivets; // column -> count
    for (int x : {1, 14}) {
        for (int y = 0; y < SpriteSize; ++y) {
            const PackedColor rail = *At(bridge, x, y);
            // A rail pixel brighter than the beams counts as a rivet and skips the darkness
            // checks, which it could not pass. The count at the end then holds each rail to
            // exactly one.
            if (Luma(rail) > Luma(beam)) {
                ++rivets[x];
                continue;
            }
            EXPECT_LE(Luma(rail) + 10.0, Luma(surface)) << x << ", " << y;
            EXPECT_LT(Luma(rail), Luma(beam)) << x << ", " << y;
        }
    }
    EXPECT_EQ(rivets, (std::map<int, int>{{1, 1}, {14, 1}}));
}

// Lit from the top left, the rock's edge stands apart from every road colour: where the edge faces
// up or left it may catch the light and be brighter than the road; everywhere else it is drawn in
// the two darkest shades, darker than the road.
TEST(SpritePictureTest, RockOutlineStandsApartFromTheRoad)
{
    const SpriteDefinition rockSprite = SpriteDefinitionOf(SpriteRock);
    const Pixels rock = PixelsOf(rockSprite);
    const SpriteDefinition road = SpriteDefinitionOf(SpriteRoad);
    double roadDarkest = 255.0, roadBrightest = 0.0;
    // The road's brightness runs from about 79 for (76, 80, 85) to about 107 for (104, 108, 112).
    // The rock's two darkest shades, at about 69 and 74, lie below that range. Its shades at about
    // 86 and 98 fall inside it, so neither may appear on the edge.
    for (PackedColor c : road.palette) {
        roadDarkest = std::min(roadDarkest, Luma(c));
        roadBrightest = std::max(roadBrightest, Luma(c));
    }
    std::vector<PackedColor> byDarkness(rockSprite.palette.begin(), rockSprite.palette.end());
    std::sort(byDarkness.begin(), byDarkness.end(), [](PackedColor a, PackedColor b) { return Luma(a) < Luma(b); });
    const std::set<PackedColor> darkest = {byDarkness[0], byDarkness[1]};

    int dark = 0, lit = 0;
    for (int y = 0; y < SpriteSize; ++y) {
        for (int x = 0; x < SpriteSize; ++x) {
            const auto pixel = At(rock, x, y);
            // A side faces out when the neighbour there is transparent or outside the cell.
            // Diagonal neighbours do not count, so a pixel that meets the background at a corner
            // alone is treated as interior and may have any colour.
            const bool up = !At(rock, x, y - 1), left = !At(rock, x - 1, y);
            const bool down = !At(rock, x, y + 1), right = !At(rock, x + 1, y);
            if (!pixel || !(up || left || down || right)) {
                continue;
            }
            if (darkest.count(*pixel)) {
                EXPECT_LT(Luma(*pixel), roadDarkest) << x << ", " << y;
                ++dark;
            } else {
                EXPECT_TRUE(up || left) << "a lit edge faces away from the light at " << x << ", " << y;
                EXPECT_GT(Luma(*pixel), roadBrightest) << x << ", " << y;
                ++lit;
            }
        }
    }
    // The comparison is strict, so ten lit pixels need at least 21 dark ones, and a rock without
    // any edge pixels fails as well because 0 is not greater than 0.
    EXPECT_GT(dark, 2 * lit) << "most of the edge is the dark outline";
}

} // namespace
