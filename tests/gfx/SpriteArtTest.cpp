#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gfx/SpriteArt.h"

namespace {

constexpr PackedColor Rgb(uint8_t r, uint8_t g, uint8_t b) { return MakePackedColor(r, g, b); }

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
    EXPECT_EQ(std::vector<PackedColor>(sprite.palette.begin(), sprite.palette.end()), GetParam().palette);
}

TEST_P(SpriteDefinitionTest, RunsAreTheMaximalStripsInRowOrder)
{
    const SpriteDefinition sprite = SpriteDefinitionOf(GetParam().id);
    std::array<std::array<bool, SpriteSize>, SpriteSize> covered{};
    const SpriteRun* previous = nullptr;
    for (const SpriteRun& run : sprite.runs) {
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
        EXPECT_EQ(PackedAlpha(color), 255);
    }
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
        if (a[size_t(y)] != b[size_t(y)]) {
            rows.push_back(y);
        }
    }
    return rows;
}

TEST(PlayerVariantTest, DualWeaponAddsTwinBarrelsAtTheNoseOnly)
{
    const Pixels plain = PixelsOf(SpriteDefinitionOf(SpritePlayer));
    const Pixels dual = PixelsOf(SpriteDefinitionOf(SpritePlayerDual));
    EXPECT_EQ(DifferingRows(plain, dual), (std::vector<int>{1, 2, 3}));
    const PackedColor barrel = Rgb(225, 230, 236);
    for (int y = 1; y <= 3; ++y) {
        EXPECT_EQ(dual[size_t(y)][6], barrel) << "row " << y;
        EXPECT_EQ(dual[size_t(y)][9], barrel) << "row " << y;
    }

    const Pixels golden = PixelsOf(SpriteDefinitionOf(SpritePlayerInvincible));
    const Pixels goldenDual = PixelsOf(SpriteDefinitionOf(SpritePlayerInvincibleDual));
    EXPECT_EQ(DifferingRows(golden, goldenDual), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(goldenDual[1][6], Rgb(255, 248, 218));
    EXPECT_EQ(goldenDual[3][9], Rgb(255, 248, 218));
}

TEST(PlayerVariantTest, InvincibleRecoloursTheCarAndFillsTwoNosePixels)
{
    const Pixels plain = PixelsOf(SpriteDefinitionOf(SpritePlayer));
    const Pixels golden = PixelsOf(SpriteDefinitionOf(SpritePlayerInvincible));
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
    const PackedColor body = recolour.at(Rgb(44, 94, 150));
    for (int y = 0; y < SpriteSize; ++y) {
        for (int x = 0; x < SpriteSize; ++x) {
            const bool extra = !plain[size_t(y)][size_t(x)] && golden[size_t(y)][size_t(x)];
            const bool expected = y == 3 && (x == 6 || x == 9);
            EXPECT_EQ(extra, expected) << x << ", " << y;
            if (expected) {
                EXPECT_EQ(golden[size_t(y)][size_t(x)], body);
            }
        }
    }
}

} // namespace
