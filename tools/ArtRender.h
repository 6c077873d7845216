#pragma once
// Turns the painted art into images: the atlas, text lines and the window icon. Shared by the
// art export program and the golden-image tests.
#include <SDL3/SDL.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/FontGlyphs.h"
#include "gfx/SpriteAtlas.h"
#include "gfx/Text.h"
#include "gfx/Utf8.h"
#include "tools/Png.h"

// The surface's pixels; an empty image for a null surface.
inline ArtImage ImageOfSurface(SDL_Surface* surface)
{
    ArtImage image;
    if (!surface) {
        return image;
    }
    SDL_Surface* rgba = SDL_ConvertSurface(surface, SDL_PIXELFORMAT_RGBA32);
    if (!rgba) {
        return image;
    }
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = row + size_t(x) * 4;
            image.At(x, y) = MakePackedColor(p[0], p[1], p[2], p[3]);
        }
    }
    SDL_DestroySurface(rgba);
    return image;
}

// All pixels of the renderer's current target; an empty image when they cannot be read.
inline ArtImage ReadRendererImage(SDL_Renderer* renderer)
{
    SDL_Surface* surface = SDL_RenderReadPixels(renderer, nullptr);
    ArtImage image = ImageOfSurface(surface);
    SDL_DestroySurface(surface);
    return image;
}

// All pixels of a render-target texture; the renderer's target is restored.
inline ArtImage ReadTexturePixels(SDL_Renderer* renderer, SDL_Texture* texture)
{
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (!SDL_SetRenderTarget(renderer, texture)) {
        return {};
    }
    ArtImage image = ReadRendererImage(renderer);
    SDL_SetRenderTarget(renderer, previous);
    return image;
}

// The 90 x 90 atlas as painted; empty without an atlas.
inline ArtImage AtlasImage(SDL_Renderer* renderer)
{
    return SpriteAtlas.texture ? ReadTexturePixels(renderer, SpriteAtlas.texture) : ArtImage{};
}

// Every drawn glyph of the font once, in code point order.
inline std::string DrawnGlyphsText()
{
    std::vector<uint32_t> drawn;
    for (const auto& [codePoint, glyph] : FontGlyphTable) {
        if (std::any_of(glyph.begin(), glyph.end(), [](uint8_t row) { return row != 0; })) {
            drawn.push_back(codePoint);
        }
    }
    std::sort(drawn.begin(), drawn.end());
    std::string text;
    for (uint32_t codePoint : drawn) {
        AppendUtf8(text, codePoint);
    }
    return text;
}

// The text drawn at the scale in its own cell rows, on the background colour.
inline ArtImage TextImage(SDL_Renderer* renderer, std::string_view text, int scale, PackedColor ink,
                          PackedColor background)
{
    const int width = std::max(1, MeasureText(text, scale));
    const int height = GlyphRows * scale;
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) {
        return {};
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, PackedRed(background), PackedGreen(background), PackedBlue(background),
                           PackedAlpha(background));
    SDL_RenderClear(renderer);
    DrawText(renderer, text, 0.0f, 0.0f, scale, ink);
    SDL_SetRenderTarget(renderer, previous);
    ArtImage image = ReadTexturePixels(renderer, target);
    SDL_DestroyTexture(target);
    return image;
}

// One line of every drawn glyph at scale 1, white on transparent.
inline ArtImage GlyphLineImage(SDL_Renderer* renderer)
{
    return TextImage(renderer, DrawnGlyphsText(), 1, MakePackedColor(255, 255, 255), MakePackedColor(0, 0, 0, 0));
}
