// velmora-art PREVIEW_DIR [GOLDEN_DIR]: renders the painted atlas, the window icon, road scenes
// at playing size and the font to PNG files for looking at; with GOLDEN_DIR also rewrites the
// golden images the tests compare against.
#include <SDL3/SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "gfx/Primitives.h"
#include "gfx/SpriteAtlas.h"
#include "gfx/SpriteDraw.h"
#include "gfx/Text.h"
#include "gfx/WindowIcon.h"
#include "tools/ArtRender.h"
#include "tools/Offscreen.h"
#include "tools/Png.h"

namespace {

constexpr int CanvasWidth = 1280;
constexpr int CanvasHeight = 720;
// The road is 320 wide and centred on the canvas, so it spans 480..800.
constexpr float RoadLeft = (CanvasWidth - 320) / 2.0f;
constexpr float RoadRight = RoadLeft + 320.0f;

// Enlarges without smoothing: the integer divisions map a block of factor x factor output pixels
// to one source pixel. At factor 8, output columns 8 to 15 all read source column 1.
ArtImage Zoomed(const ArtImage& image, int factor, bool checker)
{
    ArtImage out;
    out.width = image.width * factor;
    out.height = image.height * factor;
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const PackedColor c = image.At(x / factor, y / factor);
            PackedColor shown = c;
            // Just fully transparent pixels give way to the checkerboard; partly transparent ones
            // keep their packed colour unblended. The squares are one source pixel wide, so they
            // also serve as a pixel grid.
            if (checker && PackedAlpha(c) == 0) {
                const bool dark = ((x / factor) + (y / factor)) % 2 == 0;
                shown = dark ? MakePackedColor(48, 48, 56) : MakePackedColor(64, 64, 72);
            }
            out.At(x, y) = shown;
        }
    }
    return out;
}

// Copies a w x h rectangle whose top-left corner is x0, y0. Nothing is clipped here, so the caller
// has to choose a rectangle that lies inside the image.
ArtImage Cropped(const ArtImage& image, int x0, int y0, int w, int h)
{
    ArtImage out;
    out.width = w;
    out.height = h;
    out.pixels.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            out.At(x, y) = image.At(x0 + x, y0 + y);
        }
    }
    return out;
}

// Overwrites the target pixels, alpha included, without blending. The pasted image must fit
// completely at x0, y0.
void Paste(ArtImage& into, const ArtImage& image, int x0, int y0)
{
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            into.At(x0 + x, y0 + y) = image.At(x, y);
        }
    }
}

ArtImage Blank(int w, int h, PackedColor color)
{
    ArtImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(size_t(w) * size_t(h), color);
    return image;
}

// Tiles a band with a sprite enlarged twice, as the road and the ground are drawn in play.
void Tile(SDL_Renderer* renderer, SpriteId id, float x, float w, float offsetY)
{
    // Stops the last column from spilling over when w is not a multiple of 32. The widths used
    // here, 480 and 320, hold exactly 15 and 10 columns.
    const SDL_Rect clip{int(x), 0, int(w), CanvasHeight};
    SDL_SetRenderClipRect(renderer, &clip);
    // Starts one tile above the offset so that the top is covered: with offset 11 the first row
    // lies at -21. Tiles are 33 high on a step of 32, so neighbouring rows overlap by one pixel
    // and leave no seam.
    for (float ty = offsetY - 32.0f; ty < CanvasHeight; ty += 32.0f) {
        for (float tx = x; tx < x + w; tx += 32.0f) {
            const SDL_FRect to{tx, ty, 32.0f, 33.0f};
            SDL_RenderTexture(renderer, SpriteAtlas.texture, &SpriteAtlas.rects[id], &to);
        }
    }
    // The clip belongs to the renderer and would cut off everything drawn after this band if it
    // stayed set.
    SDL_SetRenderClipRect(renderer, nullptr);
}

// Lane 0 lies at 510 and lane 8 at 770, both 30 pixels inside the road's edges.
float Lane(int lane) { return RoadLeft + 30.0f + 32.5f * float(lane); }

struct Theme {
    const char* name;
    SpriteId ground;
    SpriteId road;
    bool bushes;
    // Read only when bushes is true; themes without bushes still have to fill it.
    SpriteId bush;
};

// A stretch of road in the theme with every sprite at the size play draws it.
ArtImage RoadScene(SDL_Renderer* renderer, const Theme& theme)
{
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    Tile(renderer, theme.ground, 0.0f, RoadLeft, 11.0f);
    Tile(renderer, theme.ground, RoadRight, CanvasWidth - RoadRight, 11.0f);
    if (theme.bushes) {
        // The right-hand row sits 19.6 lower so the two sides do not mirror each other. Rounding
        // keeps the bushes on whole pixels: the first pair gets y 14 and 34, the latter from 33.6.
        for (float y = 14.0f; y < CanvasHeight; y += 72.8f) {
            DrawSprite(renderer, theme.bush, RoadLeft - 25.2f, std::round(y), 25.2f, 25.2f);
            DrawSprite(renderer, theme.bush, RoadRight + 25.2f, std::round(y + 19.6f), 25.2f, 25.2f);
        }
    }
    Tile(renderer, theme.road, RoadLeft, 320.0f, 11.0f);
    // Only the bridge road gets these strips, 7 pixels in from either edge: 487..494 on the left
    // and 786..793 on the right. Lighter marks repeat on them every 28 pixels.
    if (theme.road == SpriteBridgeRoad) {
        FillRect(renderer, RoadLeft + 7, 0, 7, CanvasHeight, MakePackedColor(128, 135, 144));
        FillRect(renderer, RoadRight - 14, 0, 7, CanvasHeight, MakePackedColor(128, 135, 144));
        for (float p = 2; p < CanvasHeight; p += 28) {
            FillRect(renderer, RoadLeft + 7, p, 7, 4, MakePackedColor(170, 178, 188));
            FillRect(renderer, RoadRight - 14, p, 7, 4, MakePackedColor(170, 178, 188));
        }
    }
    const PackedColor edge = MakePackedColor(180, 185, 190);
    FillRect(renderer, RoadLeft, 0, 4, CanvasHeight, edge);
    FillRect(renderer, RoadRight - 4, 0, 4, CanvasHeight, edge);
    // Dashes of 34 with gaps of 28 make the step of 62. The first starts at -24, so just its last
    // 10 pixels show at the top. Flooring 636.5 to 636 keeps the line on whole pixels.
    for (float y = -24.0f; y <= 781.0f; y += 62.0f) {
        FillRect(renderer, std::floor((RoadLeft + RoadRight) * 0.5f - 3.5f), y, 7, 34, MakePackedColor(235, 235, 235));
    }

    DrawSprite(renderer, SpriteEnemyLight, Lane(1), 40, 26, 26);
    DrawSprite(renderer, SpriteEnemyHeavy, Lane(3), 60, 26, 26);
    DrawSprite(renderer, SpriteEnemyLight, Lane(6), 90, 26, 26);
    DrawSprite(renderer, SpriteEnemyHeavy, Lane(8), 30, 26, 26);
    DrawSprite(renderer, SpriteBarrier, Lane(5), 140, 54 * 1.3f, 14 * 1.3f);
    DrawSprite(renderer, SpriteLog, Lane(2), 130, 34 * 1.3f, 18 * 1.3f);
    DrawSprite(renderer, SpriteRock, Lane(7), 175, 26 * 1.3f, 24 * 1.3f);
    DrawSprite(renderer, SpriteRock, Lane(0), 190, 26 * 1.3f, 24 * 1.3f);
    // Lies over the rock just drawn, at the same place and size, so it can be compared with the
    // plain rock in lane 7.
    DrawSpriteFlash(renderer, SpriteRock, Lane(0), 190, 26 * 1.3f, 24 * 1.3f, MakePackedColor(255, 60, 60, 180));
    const SpriteId pickups[] = {SpriteFirstAidKit, SpriteBomb, SpriteInvincibility, SpriteDualWeapon};
    for (int i = 0; i < 4; ++i) {
        DrawSprite(renderer, pickups[i], Lane(i * 2 + 1), 230, 26, 26);
    }
    DrawBullet(renderer, Lane(4), 270, 1, true, MakePackedColor(240, 208, 72), MakePackedColor(255, 236, 132));
    DrawBullet(renderer, Lane(3), 110, 1, false, MakePackedColor(250, 132, 72), MakePackedColor(255, 205, 130));
    const SpriteId players[] = {SpritePlayer, SpritePlayerInvincible, SpritePlayerDual, SpritePlayerInvincibleDual};
    for (int i = 0; i < 4; ++i) {
        // The translucent disc has to come before the player sprite, which is then drawn on top of
        // it.
        if (players[i] == SpritePlayerInvincible || players[i] == SpritePlayerInvincibleDual) {
            FillCircle(renderer, Lane(i * 2 + 1), 310, 18.2f, MakePackedColor(255, 235, 150, 110));
        }
        DrawSprite(renderer, players[i], Lane(i * 2 + 1), 310, 31.2f, 31.2f);
    }
    FillCircle(renderer, Lane(6), 60, 12, MakePackedColor(255, 220, 100, 150));
    return ReadRendererImage(renderer);
}

// Treats an empty image as a failure, so a read-back that yielded no pixels is reported here too.
// Written paths go to standard output, errors to standard error.
bool Save(const std::filesystem::path& path, const ArtImage& image)
{
    if (image.pixels.empty() || !WritePngFile(path.string(), image)) {
        std::fprintf(stderr, "could not write %s\n", path.string().c_str());
        return false;
    }
    std::printf("%s\n", path.string().c_str());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong argument count exits with 2; failed set-up or a failed save exits with 1.
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s PREVIEW_DIR [GOLDEN_DIR]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path previews = argv[1];
    std::filesystem::create_directories(previews);

    const OffscreenSdl sdl(SDL_INIT_VIDEO);
    if (!sdl.ok) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    // Output and logical size agree, so scene coordinates are also pixel positions in the image
    // read back. Declared after sdl and therefore destroyed before it: the atlas, renderer and
    // window go while SDL is still running.
    const OffscreenWindow canvas("velmora-art", CanvasWidth, CanvasHeight, CanvasWidth);
    SDL_Renderer* renderer = canvas.renderer;
    if (!renderer || !BuildTextureAtlas(renderer)) {
        std::fprintf(stderr, "set-up failed: %s\n", SDL_GetError());
        return 1;
    }

    // Collects the results with &=, which does not short-circuit, so one failed file does not keep
    // the others from being written.
    bool ok = true;
    const ArtImage atlas = AtlasImage(renderer);
    const ArtImage glyphLine = GlyphLineImage(renderer);
    ok &= Save(previews / "Atlas.png", atlas);
    ok &= Save(previews / "AtlasZoom.png", Zoomed(atlas, 8, true));
    // The surface is released here once its pixels have been copied. A null surface becomes an
    // empty image, which Save reports.
    SDL_Surface* icon = CreateAtlasIconSurface(renderer);
    ok &= Save(previews / "Icon.png", Zoomed(ImageOfSurface(icon), 2, true));
    SDL_DestroySurface(icon);

    const Theme themes[] = {
        {"Soil", SpriteGroundSoil, SpriteRoad, false, SpriteBushEarth},
        {"Water", SpriteGroundWater, SpriteBridgeRoad, false, SpriteBushEarth},
        {"Earth", SpriteGroundEarth, SpriteRoad, true, SpriteBushEarth},
        {"Grass", SpriteGroundGrass, SpriteRoad, true, SpriteBushGrass},
    };
    // Keeps the road and 96 pixels of ground on both sides, columns 384..896. The upper 360 rows
    // are enough, as the lowest sprites are placed at y 310.
    const int cropX = int(RoadLeft) - 96;
    const int cropW = 320 + 192;
    const int cropH = 360;
    // Two by two scenes with a black gap of 8 make a sheet of 1032 x 728. Scene 3 goes to column
    // 1, row 1, which is 520, 368.
    ArtImage scenes = Blank(cropW * 2 + 8, cropH * 2 + 8, MakePackedColor(0, 0, 0));
    for (int i = 0; i < 4; ++i) {
        const ArtImage scene = Cropped(RoadScene(renderer, themes[i]), cropX, 0, cropW, cropH);
        Paste(scenes, scene, (i % 2) * (cropW + 8), (i / 2) * (cropH + 8));
        ok &= Save(previews / (std::string("Road") + themes[i].name + "Zoom.png"), Zoomed(scene, 2, false));
    }
    ok &= Save(previews / "RoadScenes.png", scenes);

    ok &= Save(previews / "FontLine.png", glyphLine);
    ok &= Save(previews / "FontLineZoom.png", Zoomed(glyphLine, 4, true));
    const PackedColor ink = MakePackedColor(235, 235, 235);
    const PackedColor ground = MakePackedColor(16, 18, 26);
    const char* samples[] = {
        "VELMORA QUELL  v0.1.0",
        "STAGE 3   SCORE 00042000   HIGH SCORE 00137550",
        "The quick brown fox jumps over the lazy dog.",
        "Größe, Übung, Äpfel & Öl: straße STRAẞE Café CAFÉ",
        "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ 0123456789 ©",
        "PAUSED - PRESS ESC (F1-KEY_X) 50% 3/4",
        "AÄ OÖ UÜ EÉ  aä oö uü eé  ÜBER ÄRGER ÖL ÉTÉ",
    };
    constexpr int SampleCount = int(std::size(samples));
    // The height follows the number of samples: seven rows of 30 plus the top margin of 8 give
    // 218.
    ArtImage sampleSheet = Blank(1400, 8 + SampleCount * 30, ground);
    for (int i = 0; i < SampleCount; ++i) {
        // Text and sheet share the background colour, so the pasted boxes do not show.
        Paste(sampleSheet, TextImage(renderer, samples[i], 3, ink, ground), 8, 8 + i * 30);
    }
    ok &= Save(previews / "FontSample.png", sampleSheet);
    const ArtImage big = TextImage(renderer, "READY", 5, MakePackedColor(30, 180, 255), ground);
    ok &= Save(previews / "FontReady.png", big);

    // Saves the same two images as the previews, at their original size and without the
    // checkerboard.
    if (argc == 3) {
        const std::filesystem::path golden = argv[2];
        std::filesystem::create_directories(golden);
        ok &= Save(golden / "Atlas.png", atlas);
        ok &= Save(golden / "FontLine.png", glyphLine);
    }

    return ok ? 0 : 1;
}
