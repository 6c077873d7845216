#include "gfx/SpriteArt.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace {

// One character a pixel: '.' stays transparent, 'a', 'b', ... name palette entries.
using SpritePicture = std::array<std::string_view, SpriteSize>;

constexpr PackedColor Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return MakePackedColor(r, g, b);
}

constexpr bool IsPictureValid(const SpritePicture& picture, size_t paletteSize)
{
    for (std::string_view row : picture) {
        if (row.size() != size_t(SpriteSize)) {
            return false;
        }
        for (char pixel : row) {
            if (pixel != '.' && (pixel < 'a' || size_t(pixel - 'a') >= paletteSize)) {
                return false;
            }
        }
    }
    return true;
}

// Calls emit (x, y, w, colour) for every maximal strip of one colour, in row-major order.
template <typename Emit>
constexpr void ForEachRun(const SpritePicture& picture, Emit emit)
{
    for (int y = 0; y < SpriteSize; ++y) {
        const std::string_view row = picture[size_t(y)];
        int x = 0;
        while (x < SpriteSize) {
            const char pixel = row[size_t(x)];
            if (pixel == '.') {
                ++x;
                continue;
            }
            const int start = x;
            while (x < SpriteSize && row[size_t(x)] == pixel) {
                ++x;
            }
            emit(start, y, x - start, pixel - 'a');
        }
    }
}

constexpr size_t CountRuns(const SpritePicture& picture)
{
    size_t count = 0;
    ForEachRun(picture, [&count](int, int, int, int) { ++count; });
    return count;
}

template <const SpritePicture& Picture, size_t PaletteSize>
constexpr auto RunsOf()
{
    static_assert(IsPictureValid(Picture, PaletteSize), "a picture row is not 16 known pixels");
    std::array<SpriteRun, CountRuns(Picture)> runs{};
    size_t next = 0;
    ForEachRun(Picture, [&](int x, int y, int w, int colour) {
        runs[next++] = SpriteRun{uint8_t(x), uint8_t(y), uint8_t(w), uint8_t(colour)};
    });
    return runs;
}

// The player's car from above, nose up.
constexpr std::array PlayerPalette = {
    Rgb(210, 214, 220), // a
    Rgb(90, 96, 110), // b
    Rgb(44, 94, 150), // c
    Rgb(68, 132, 188), // d
    Rgb(28, 30, 36), // e
    Rgb(170, 220, 245), // f
    Rgb(48, 108, 165), // g
    Rgb(140, 88, 58), // h
    Rgb(250, 170, 95), // i
};
constexpr SpritePicture PlayerPicture = {
    "................",
    ".....a.aa.a.....",
    "....aabaabaa....",
    ".......aa.......",
    "....cddddddc....",
    "...ecdffffdce...",
    "...ecdffffdce...",
    "...ecdffffdce...",
    "...ecddddddce...",
    "...ecdggggdce...",
    "...ecdggggdce...",
    "...ecddddddce...",
    "...echcccchce...",
    "....cccccccc....",
    ".....i....i.....",
    "................",
};
constexpr auto PlayerRuns = RunsOf<PlayerPicture, PlayerPalette.size()>();

// The same car in cream, gold and amber while invincible.
constexpr std::array PlayerInvinciblePalette = {
    Rgb(255, 244, 212), // a
    Rgb(194, 150, 82), // b
    Rgb(255, 214, 132), // c
    Rgb(255, 188, 84), // d
    Rgb(95, 70, 28), // e
    Rgb(255, 246, 206), // f
    Rgb(194, 142, 60), // g
    Rgb(184, 122, 42), // h
};
constexpr SpritePicture PlayerInvinciblePicture = {
    "................",
    ".....a.aa.a.....",
    "....aabaabaa....",
    "......caac......",
    "....cddddddc....",
    "...ecdffffdce...",
    "...ecdffffdce...",
    "...ecdffffdce...",
    "...ecddddddce...",
    "...ecdggggdce...",
    "...ecdggggdce...",
    "...ecddddddce...",
    "...echcccchce...",
    "....cccccccc....",
    ".....d....d.....",
    "................",
};
constexpr auto PlayerInvincibleRuns = RunsOf<PlayerInvinciblePicture, PlayerInvinciblePalette.size()>();

// The player's car with twin barrels through a dark mount at the nose, lamps at its ends. Only
// the mount and the road lie beside the barrels, so they stand out as two prongs on either body.
constexpr std::array PlayerDualPalette = {
    Rgb(210, 214, 220), // a
    Rgb(225, 230, 236), // b
    Rgb(90, 96, 110), // c
    Rgb(44, 94, 150), // d
    Rgb(68, 132, 188), // e
    Rgb(28, 30, 36), // f
    Rgb(170, 220, 245), // g
    Rgb(48, 108, 165), // h
    Rgb(140, 88, 58), // i
    Rgb(250, 170, 95), // j
};
constexpr SpritePicture PlayerDualPicture = {
    "................",
    "......a..a......",
    "......b..b......",
    "....acbccbca....",
    "....deeeeeed....",
    "...fdeggggedf...",
    "...fdeggggedf...",
    "...fdeggggedf...",
    "...fdeeeeeedf...",
    "...fdehhhhedf...",
    "...fdehhhhedf...",
    "...fdeeeeeedf...",
    "...fdiddddidf...",
    "....dddddddd....",
    ".....j....j.....",
    "................",
};
constexpr auto PlayerDualRuns = RunsOf<PlayerDualPicture, PlayerDualPalette.size()>();

// The golden car with the twin barrels in the same dark mount.
constexpr std::array PlayerInvincibleDualPalette = {
    Rgb(255, 244, 212), // a
    Rgb(255, 248, 218), // b
    Rgb(194, 150, 82), // c
    Rgb(255, 214, 132), // d
    Rgb(255, 188, 84), // e
    Rgb(95, 70, 28), // f
    Rgb(255, 246, 206), // g
    Rgb(194, 142, 60), // h
    Rgb(184, 122, 42), // i
};
constexpr SpritePicture PlayerInvincibleDualPicture = {
    "................",
    "......a..a......",
    "......b..b......",
    "....acbccbca....",
    "....deeeeeed....",
    "...fdeggggedf...",
    "...fdeggggedf...",
    "...fdeggggedf...",
    "...fdeeeeeedf...",
    "...fdehhhhedf...",
    "...fdehhhhedf...",
    "...fdeeeeeedf...",
    "...fdiddddidf...",
    "....dddddddd....",
    ".....e....e.....",
    "................",
};
constexpr auto PlayerInvincibleDualRuns = RunsOf<PlayerInvincibleDualPicture, PlayerInvincibleDualPalette.size()>();

// Light enemy: orange lights on top, rusty body, grey rear panel, pale pronged bumper.
constexpr std::array EnemyLightPalette = {
    Rgb(230, 170, 92), // a
    Rgb(118, 98, 82), // b
    Rgb(34, 32, 30), // c
    Rgb(140, 88, 58), // d
    Rgb(142, 118, 98), // e
    Rgb(168, 96, 60), // f
    Rgb(90, 92, 98), // g
    Rgb(205, 190, 160), // h
    Rgb(100, 84, 70), // i
};
constexpr SpritePicture EnemyLightPicture = {
    "................",
    "......a..a......",
    "....bbbbbbbb....",
    "...cbdbbbbdbc...",
    "...cbeeeeeebc...",
    "...cbefeefebc...",
    "...cbefeefebc...",
    "...cbeeeeeebc...",
    "...cbeggggebc...",
    "...cbeggggebc...",
    "...cbeggggebc...",
    "....beeeeeeb....",
    ".......hh.......",
    "....hhihhihh....",
    ".....h.hh.h.....",
    "................",
};
constexpr auto EnemyLightRuns = RunsOf<EnemyLightPicture, EnemyLightPalette.size()>();

// Heavy enemy: broad black tracks, a rust-red hull framing a large grey panel and a pale plough
// across the whole width, so it reads apart from the light one even at 26 pixels.
constexpr std::array EnemyHeavyPalette = {
    Rgb(220, 164, 88), // a
    Rgb(104, 88, 72), // b
    Rgb(30, 28, 26), // c
    Rgb(140, 88, 58), // d
    Rgb(128, 108, 88), // e
    Rgb(156, 90, 54), // f
    Rgb(82, 84, 90), // g
    Rgb(208, 190, 160), // h
    Rgb(194, 176, 146), // i
    Rgb(88, 72, 58), // j
};
constexpr SpritePicture EnemyHeavyPicture = {
    "................",
    "...a.a....a.a...",
    "...bbbbbbbbbb...",
    "..ccbddddddbcc..",
    "..ccdeeeeeedcc..",
    "..ccdffeeffdcc..",
    "..ccdggggggdcc..",
    "..ccdggeeggdcc..",
    "..ccdggeeggdcc..",
    "..ccdggggggdcc..",
    "..ccdffeeffdcc..",
    "..cbdeeeeeedbc..",
    "..chhhhhhhhhhc..",
    "..chiihhhhiihc..",
    "..jj.h.hh.h.jj..",
    "................",
};
constexpr auto EnemyHeavyRuns = RunsOf<EnemyHeavyPicture, EnemyHeavyPalette.size()>();

// Road barrier: grey and yellow bands two rows high, unbroken between three full-height posts, so
// that it reads as one barrier even where the wide stretch turns each row into one or two pixels.
constexpr std::array BarrierPalette = {
    Rgb(95, 95, 105), // a
    Rgb(140, 140, 150), // b
    Rgb(235, 215, 95), // c
};
constexpr SpritePicture BarrierPicture = {
    "................",
    "................",
    "................",
    "................",
    ".abbbbbaabbbbba.",
    ".abbbbbaabbbbba.",
    ".acccccaaccccca.",
    ".acccccaaccccca.",
    ".abbbbbaabbbbba.",
    ".abbbbbaabbbbba.",
    ".acccccaaccccca.",
    ".acccccaaccccca.",
    "................",
    "................",
    "................",
    "................",
};
constexpr auto BarrierRuns = RunsOf<BarrierPicture, BarrierPalette.size()>();

// A log across the road: dark ends and underside, a light grain line, two stubs below.
constexpr std::array LogPalette = {
    Rgb(118, 78, 42), // a
    Rgb(133, 92, 55), // b
    Rgb(160, 120, 80), // c
};
constexpr SpritePicture LogPicture = {
    "................",
    "................",
    "................",
    "................",
    "................",
    ".aabbbbbbbbbbaa.",
    "aabbbbbbbbbbbbaa",
    "aabbcccccccbbbaa",
    "aabbbbbbbbbbbbaa",
    "aabbbbbbbbbbbbaa",
    ".aaaaaaaaaaaaaa.",
    "..a..........a..",
    "................",
    "................",
    "................",
    "................",
};
constexpr auto LogRuns = RunsOf<LogPicture, LogPalette.size()>();

// A boulder lit from the top left: a bright rim where the light falls, the darkest shades round
// the rest of its edge, so it stands off the asphalt at speed.
constexpr std::array RockPalette = {
    Rgb(132, 138, 146), // a
    Rgb(118, 123, 130), // b
    Rgb(108, 113, 120), // c
    Rgb(94, 98, 105), // d
    Rgb(70, 74, 84), // e
    Rgb(80, 86, 98), // f
    Rgb(66, 70, 76), // g
};
constexpr SpritePicture RockPicture = {
    "................",
    "................",
    ".....aaaabb.....",
    "....aabbbcde....",
    "...aabbbccdde...",
    "..aabbbcccddee..",
    "..bbbbcccdddfe..",
    "..ecccccddddfe..",
    "..eccccddddffe..",
    "..eddddfffffgg..",
    "..edddfffffggg..",
    "...eeffffgggg...",
    "....gggggggg....",
    ".....gggggg.....",
    "................",
    "................",
};
constexpr auto RockRuns = RunsOf<RockPicture, RockPalette.size()>();

// Green kit with a white cross.
constexpr std::array FirstAidKitPalette = {
    Rgb(75, 210, 120), // a
    Rgb(90, 225, 135), // b
    Rgb(245, 250, 245), // c
};
constexpr SpritePicture FirstAidKitPicture = {
    "................",
    "................",
    "..aaaaaaaaaaaa..",
    "..abbbbbbbbbba..",
    "..abbbccccbbba..",
    "..abbbccccbbba..",
    "..abccccccccba..",
    "..abccccccccba..",
    "..abccccccccba..",
    "..abccccccccba..",
    "..abbbccccbbba..",
    "..abbbccccbbba..",
    "..abbbbbbbbbba..",
    "..aaaaaaaaaaaa..",
    "................",
    "................",
};
constexpr auto FirstAidKitRuns = RunsOf<FirstAidKitPicture, FirstAidKitPalette.size()>();

// Pale round bomb with a sparking yellow fuse.
constexpr std::array BombPalette = {
    Rgb(255, 210, 90), // a
    Rgb(205, 215, 235), // b
    Rgb(245, 245, 255), // c
};
constexpr SpritePicture BombPicture = {
    "................",
    ".........a.a....",
    "..........a.....",
    ".......bba......",
    ".....bcbbbb.....",
    "....bccbbbbb....",
    "...bccbbbbbbb...",
    "...bcbbbbbbbb...",
    "...bbbbbbbbbb...",
    "...bbbbbbbbcb...",
    "...bbbbbbbbcb...",
    "....bbbbbbcb....",
    ".....bbbcbb.....",
    "................",
    "................",
    "................",
};
constexpr auto BombRuns = RunsOf<BombPicture, BombPalette.size()>();

// Blue box with a white cross and a second, shorter bar below its arm.
constexpr std::array InvincibilityPalette = {
    Rgb(80, 140, 255), // a
    Rgb(120, 190, 255), // b
    Rgb(240, 245, 255), // c
};
constexpr SpritePicture InvincibilityPicture = {
    "................",
    "................",
    "..aaaaaaaaaaaa..",
    "..abbbbbbbbbba..",
    "..abbbbccbbbba..",
    "..abccccccccba..",
    "..abbbbccbbbba..",
    "..abbbbccbbbba..",
    "..abbccccccbba..",
    "..abbbbccbbbba..",
    "..abbbbccbbbba..",
    "..abbbbccbbbba..",
    "..abbbbbbbbbba..",
    "..aaaaaaaaaaaa..",
    "................",
    "................",
};
constexpr auto InvincibilityRuns = RunsOf<InvincibilityPicture, InvincibilityPalette.size()>();

// Orange box with two dark bars.
constexpr std::array DualWeaponPalette = {
    Rgb(255, 190, 70), // a
    Rgb(255, 220, 95), // b
    Rgb(150, 90, 20), // c
};
constexpr SpritePicture DualWeaponPicture = {
    "................",
    "................",
    "..aaaaaaaaaaaa..",
    "..abbbbbbbbbba..",
    "..abbccbbccbba..",
    "..abbccbbccbba..",
    "..abbccbbccbba..",
    "..abbccbbccbba..",
    "..abbccbbccbba..",
    "..abbccbbccbba..",
    "..abbccbbccbba..",
    "..abbccbbccbba..",
    "..abbbbbbbbbba..",
    "..aaaaaaaaaaaa..",
    "................",
    "................",
};
constexpr auto DualWeaponRuns = RunsOf<DualWeaponPicture, DualWeaponPalette.size()>();

// Asphalt with a few flecks; nothing touches the edges, so the tiles join without seams.
constexpr std::array RoadPalette = {
    Rgb(90, 95, 100), // a
    Rgb(84, 88, 92), // b
    Rgb(104, 108, 112), // c
    Rgb(76, 80, 85), // d
};
constexpr SpritePicture RoadPicture = {
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaabbaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaacaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaadaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaabaa",
    "aaaaaaaaaaaaaaaa",
    "aacaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaadaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
};
constexpr auto RoadRuns = RunsOf<RoadPicture, RoadPalette.size()>();

// Bridge deck: the road's flecks between dark rails down the edge columns and light cross beams;
// a bright rivet on each rail.
constexpr std::array BridgeRoadPalette = {
    Rgb(112, 118, 126), // a
    Rgb(78, 82, 88), // b
    Rgb(90, 95, 100), // c
    Rgb(84, 88, 92), // d
    Rgb(138, 146, 156), // e
    Rgb(104, 108, 112), // f
    Rgb(76, 80, 85), // g
};
constexpr SpritePicture BridgeRoadPicture = {
    "abaaaaaaaaaaaaba",
    "cbccccccccccccbc",
    "cbcccddcccccccec",
    "cbccccccccccccbc",
    "cbccccccccfcccbc",
    "cbccccccccccccbc",
    "cbccccccccccccbc",
    "cbccccgcccccccbc",
    "abaaaaaaaaaaaaba",
    "cbccccccccccccbc",
    "ceccccccccccccbc",
    "cbccccccccccccbc",
    "cbccfcccccccccbc",
    "cbccccccccccccbc",
    "cbcccccccgccccbc",
    "cbccccccccccccbc",
};
constexpr auto BridgeRoadRuns = RunsOf<BridgeRoadPicture, BridgeRoadPalette.size()>();

// Dark soil with three flecks.
constexpr std::array GroundSoilPalette = {
    Rgb(65, 50, 28), // a
    Rgb(78, 62, 37), // b
    Rgb(55, 43, 24), // c
    Rgb(82, 65, 39), // d
};
constexpr SpritePicture GroundSoilPicture = {
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaabbaaaaaaaaaaa",
    "aaabbaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaacccaaa",
    "aaaaaaaaaacccaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaddaaaaaaaaa",
    "aaaaaddaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
};
constexpr auto GroundSoilRuns = RunsOf<GroundSoilPicture, GroundSoilPalette.size()>();

// Water with two light streaks and one dark one; the lower light streak wraps around the edge.
constexpr std::array GroundWaterPalette = {
    Rgb(55, 155, 205), // a
    Rgb(85, 180, 225), // b
    Rgb(40, 132, 186), // c
};
constexpr SpritePicture GroundWaterPicture = {
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaabbbbbaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaacccccaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "bbbaaaaaaaaaaabb",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
};
constexpr auto GroundWaterRuns = RunsOf<GroundWaterPicture, GroundWaterPalette.size()>();

// Brown earth with three patches.
constexpr std::array GroundEarthPalette = {
    Rgb(120, 92, 58), // a
    Rgb(106, 80, 50), // b
    Rgb(133, 102, 66), // c
    Rgb(103, 78, 48), // d
};
constexpr SpritePicture GroundEarthPicture = {
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aabbbaaaaaaaaaaa",
    "aabbbbaaaaaaaaaa",
    "aaabbaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaccaaaa",
    "aaaaaaaaaccccaaa",
    "aaaaaaaaaaccaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaddaaaaaaaaa",
    "aaaadddaaaaaaaaa",
    "aaaaaddaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
};
constexpr auto GroundEarthRuns = RunsOf<GroundEarthPicture, GroundEarthPalette.size()>();

// Grass with darker and lighter patches.
constexpr std::array GroundGrassPalette = {
    Rgb(78, 180, 65), // a
    Rgb(62, 152, 52), // b
    Rgb(58, 145, 50), // c
    Rgb(95, 205, 80), // d
    Rgb(100, 210, 86), // e
};
constexpr SpritePicture GroundGrassPicture = {
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aabbaaaaaaaaaaaa",
    "aabbaaaaaaaccaaa",
    "aabbaaaaaaaccaaa",
    "aaaaaaaaaaaccaaa",
    "aaaaaaddaaaccaaa",
    "aaaaaaddaaaccaaa",
    "aaaaaaddaaaaaaaa",
    "aaaaaaddaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaeeeaaaaa",
    "aaaaaaaaeeeaaaaa",
    "aaaaaaaaaaaaaaaa",
    "aaaaaaaaaaaaaaaa",
};
constexpr auto GroundGrassRuns = RunsOf<GroundGrassPicture, GroundGrassPalette.size()>();

// A bush, wider at the bottom.
constexpr std::array BushEarthPalette = {
    Rgb(95, 190, 75), // a
    Rgb(108, 210, 86), // b
    Rgb(82, 164, 66), // c
    Rgb(88, 175, 70), // d
    Rgb(72, 145, 58), // e
};
constexpr SpritePicture BushEarthPicture = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "......aabb......",
    "....aaabbbaa....",
    "...aaabbaaaaa...",
    "..caaaaaaaaaad..",
    "..ccaaaaaaaddd..",
    ".cccdddddddddde.",
    ".eeeeeeeeeeeeee.",
    "..eeeeeeeeeeee..",
    "................",
    "................",
    "................",
};
constexpr auto BushEarthRuns = RunsOf<BushEarthPicture, BushEarthPalette.size()>();

// A lighter, rounder bush, mostly in its brightest green so it stands off the grass.
constexpr std::array BushGrassPalette = {
    Rgb(136, 248, 112), // a
    Rgb(105, 210, 85), // b
    Rgb(116, 228, 93), // c
    Rgb(120, 235, 98), // d
    Rgb(92, 188, 76), // e
};
constexpr SpritePicture BushGrassPicture = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "....aaaaaa......",
    "..aaaaaaaaaa....",
    ".aaaaaaaaaaab...",
    ".caaaaaaaaabbb..",
    ".ccaaaaaaabbbb..",
    ".cccddddddbbbb..",
    "..cddddddbbbb...",
    "....eeeeeee.....",
    "................",
    "................",
    "................",
};
constexpr auto BushGrassRuns = RunsOf<BushGrassPicture, BushGrassPalette.size()>();

constexpr std::array<SpriteDefinition, SpriteCount> Definitions = {{
    {PlayerPalette, PlayerRuns},
    {PlayerInvinciblePalette, PlayerInvincibleRuns},
    {PlayerDualPalette, PlayerDualRuns},
    {PlayerInvincibleDualPalette, PlayerInvincibleDualRuns},
    {EnemyLightPalette, EnemyLightRuns},
    {EnemyHeavyPalette, EnemyHeavyRuns},
    {BarrierPalette, BarrierRuns},
    {LogPalette, LogRuns},
    {RockPalette, RockRuns},
    {FirstAidKitPalette, FirstAidKitRuns},
    {BombPalette, BombRuns},
    {InvincibilityPalette, InvincibilityRuns},
    {DualWeaponPalette, DualWeaponRuns},
    {RoadPalette, RoadRuns},
    {BridgeRoadPalette, BridgeRoadRuns},
    {GroundSoilPalette, GroundSoilRuns},
    {GroundWaterPalette, GroundWaterRuns},
    {GroundEarthPalette, GroundEarthRuns},
    {GroundGrassPalette, GroundGrassRuns},
    {BushEarthPalette, BushEarthRuns},
    {BushGrassPalette, BushGrassRuns},
}};

} // namespace

SpriteDefinition SpriteDefinitionOf(uint32_t id)
{
    if (!IsSpriteId(id)) {
        return {};
    }
    return Definitions[id];
}
