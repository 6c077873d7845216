#include "gfx/Text.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "gfx/FontGlyphs.h"
#include "gfx/Primitives.h"
#include "gfx/Utf8.h"

namespace {

const Glyph* FindGlyph(uint32_t codePoint)
{
    const auto found = FontGlyphTable.find(codePoint);
    return found == FontGlyphTable.end() ? nullptr : &found->second;
}

// Rightmost lit column of the glyph, or -1 when nothing is lit.
int RightmostLitColumn(const Glyph& glyph)
{
    uint8_t lit = 0;
    for (uint8_t row : glyph) {
        lit |= row;
    }
    for (int column = GlyphColumns - 1; column >= 0; --column) {
        if (lit & (1u << (GlyphColumns - 1 - column))) {
            return column;
        }
    }
    return -1;
}

// The lit pixels of a text go to the renderer in batches; the squares are the same ones that
// filling them one by one would give.
class PixelBatch {
public:
    PixelBatch(SDL_Renderer* renderer, PackedColor color) : renderer_(renderer), color_(color) {}
    ~PixelBatch() { Flush(); }
    PixelBatch(const PixelBatch&) = delete;
    PixelBatch& operator=(const PixelBatch&) = delete;

    void Add(const SDL_FRect& square)
    {
        if (count_ == squares_.size()) {
            Flush();
        }
        squares_[count_++] = square;
    }

private:
    void Flush()
    {
        if (count_ > 0) {
            FillRects(renderer_, squares_.data(), int(count_), color_);
            count_ = 0;
        }
    }

    SDL_Renderer* renderer_;
    PackedColor color_;
    std::array<SDL_FRect, 512> squares_;
    size_t count_ = 0;
};

// The part of render space that can reach a pixel of the current target, in render coordinates:
// the whole output under the current scale, whichever way the logical presentation places the
// canvas in it, so that nothing outside it can light a pixel. False when it cannot be told.
struct RenderBounds {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

bool CurrentRenderBounds(SDL_Renderer* renderer, RenderBounds& bounds)
{
    int outputWidth = 0;
    int outputHeight = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_FRect presented{};
    int logicalWidth = 0;
    int logicalHeight = 0;
    SDL_RendererLogicalPresentation mode = SDL_LOGICAL_PRESENTATION_DISABLED;
    if (!SDL_GetCurrentRenderOutputSize(renderer, &outputWidth, &outputHeight) ||
        !SDL_GetRenderScale(renderer, &scaleX, &scaleY) ||
        !SDL_GetRenderLogicalPresentationRect(renderer, &presented) ||
        !SDL_GetRenderLogicalPresentation(renderer, &logicalWidth, &logicalHeight, &mode)) {
        return false;
    }
    if (mode != SDL_LOGICAL_PRESENTATION_DISABLED && logicalWidth > 0 && logicalHeight > 0) {
        scaleX *= presented.w / float(logicalWidth);
        scaleY *= presented.h / float(logicalHeight);
    } else {
        presented.x = presented.y = 0.0f;
    }
    if (!(scaleX > 0.0f) || !(scaleY > 0.0f) || !std::isfinite(scaleX) || !std::isfinite(scaleY)) {
        return false;
    }
    // Pixels from the canvas's offset on, or from the output's corner where a renderer leaves the
    // offset to the present.
    bounds.left = std::min(0.0f, -presented.x) / scaleX;
    bounds.top = std::min(0.0f, -presented.y) / scaleY;
    bounds.right = (float(outputWidth) + std::max(0.0f, -presented.x)) / scaleX;
    bounds.bottom = (float(outputHeight) + std::max(0.0f, -presented.y)) / scaleY;
    return true;
}

} // namespace

int32_t MeasureText(std::string_view text, int scale)
{
    int32_t width = 0;
    ForEachCodePoint(text, [&](uint32_t codePoint) { width += GlyphAdvance(codePoint) * scale; });
    return width;
}

int32_t MeasureTextTrimmed(std::string_view text, int scale)
{
    const int32_t width = MeasureText(text, scale);
    if (text.empty()) {
        return width;
    }
    uint32_t last = 0;
    ForEachCodePoint(text, [&](uint32_t codePoint) { last = codePoint; });
    const Glyph* question = FindGlyph(ReplacementCodePoint);
    if (!question) {
        return width;
    }
    const Glyph* glyph = FindGlyph(last);
    if (!glyph) {
        glyph = question;
    }
    const int advance = GlyphAdvance(last);
    const int rightmost = RightmostLitColumn(*glyph);
    int trim = rightmost < 0 ? advance : advance - (rightmost + 1);
    if (trim < 0) {
        trim = 0;
    }
    const int32_t trimmed = width - scale * trim;
    return trimmed > 0 ? trimmed : 0;
}

void DrawText(SDL_Renderer* renderer, std::string_view text, float x, float y, int scale, PackedColor color)
{
    const Glyph* question = FindGlyph(ReplacementCodePoint);
    if (!question) {
        return;
    }
    // Glyphs wholly outside the target light no pixel: a line off the target draws nothing, and a
    // line stops at its first glyph past the right edge, however long the text.
    RenderBounds bounds;
    const bool bounded = CurrentRenderBounds(renderer, bounds);
    const float size = float(scale);
    if (bounded && (y >= bounds.bottom || y + float(GlyphRows * scale) <= bounds.top)) {
        return;
    }
    PixelBatch batch(renderer, color);
    float pen = x;
    for (size_t i = 0; i < text.size();) {
        const Utf8Step step = DecodeUtf8At(text, i);
        i += step.length;
        const uint32_t codePoint = step.codePoint;
        const float advance = float(GlyphAdvance(codePoint) * scale);
        if (bounded && pen >= bounds.right) {
            break;
        }
        if (codePoint == ' ' || (bounded && pen + advance <= bounds.left)) {
            pen += advance;
            continue;
        }
        const Glyph* glyph = FindGlyph(codePoint);
        if (!glyph) {
            glyph = question;
        }
        for (int row = 0; row < GlyphRows; ++row) {
            const uint8_t bits = (*glyph)[size_t(row)];
            if (bits == 0) {
                continue;
            }
            for (int column = 0; column < GlyphColumns; ++column) {
                if (bits & (1u << (GlyphColumns - 1 - column))) {
                    batch.Add(SDL_FRect{pen + float(column * scale), y + float(row * scale), size, size});
                }
            }
        }
        pen += advance;
    }
}

void DrawTextCentered(SDL_Renderer* renderer, std::string_view text, float cx, float y, int scale,
                      PackedColor color)
{
    DrawText(renderer, text, cx - float(MeasureText(text, scale)) / 2.0f, y, scale, color);
}

std::string ToUpperForFont(std::string_view text)
{
    std::string upper;
    upper.reserve(text.size() + 8);
    size_t i = 0;
    while (i < text.size()) {
        const Utf8Step step = DecodeUtf8At(text, i);
        uint32_t codePoint = step.codePoint;
        if (step.length == 1) {
            if (codePoint >= 'a' && codePoint <= 'z') {
                codePoint -= 'a' - 'A';
            }
        } else if (step.length == 2) {
            switch (codePoint) {
            case 0x00E4: codePoint = 0x00C4; break;
            case 0x00F6: codePoint = 0x00D6; break;
            case 0x00FC: codePoint = 0x00DC; break;
            case 0x00E9: codePoint = 0x00C9; break;
            default: break;
            }
        } else if (step.length == 3 && codePoint == 0x1E9E) {
            // The font draws both sharp s alike; the two-byte form is the one every text has.
            codePoint = 0x00DF;
        }
        AppendUtf8(upper, codePoint);
        i += step.length;
    }
    return upper;
}
