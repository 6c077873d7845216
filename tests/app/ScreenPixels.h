#pragma once
// Reading the drawn screens back: what the font should have lit for a text, whole expected
// pictures made of texts, texts found where they were drawn, and the blended colours of
// translucent panels.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/FontGlyphs.h"
#include "gfx/PackedColor.h"
#include "gfx/Text.h"
#include "gfx/Utf8.h"
#include "support/Headless.h"

inline std::string Hex(PackedColor color)
{
    std::ostringstream out;
    out << "0x" << std::hex << color;
    return out.str();
}

// A text as the screen should show it: top-left of its first cell, scale and colour.
struct ExpectedText {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    int scale = 1;
    PackedColor color = 0;
};

// The same text centred on cx.
inline ExpectedText Centered(std::string text, float cx, float y, int scale, PackedColor color)
{
    const float x = cx - float(MeasureText(text, scale)) / 2.0f;
    return ExpectedText{std::move(text), x, y, scale, color};
}

// An output rectangle of a logical square, placed the way the software renderer places it:
// scaled by zoom, then cut to whole pixels, at least one wide.
struct OutputSquare {
    int x, y, w, h;
};
inline OutputSquare ToOutput(float x, float y, float size, float zoom)
{
    const int w = std::max(int(size * zoom), 1);
    return OutputSquare{int(x * zoom), int(y * zoom), w, w};
}

// Calls lit(square) for every lit font pixel of the text.
template <typename Lit>
void ForEachLitSquare(const ExpectedText& t, float zoom, Lit lit)
{
    const Glyph& question = FontGlyphTable.at(ReplacementCodePoint);
    float pen = t.x;
    ForEachCodePoint(t.text, [&](uint32_t codePoint) {
        if (codePoint != ' ') {
            const auto found = FontGlyphTable.find(codePoint);
            const Glyph& glyph = found == FontGlyphTable.end() ? question : found->second;
            for (int row = 0; row < GlyphRows; ++row) {
                for (int column = 0; column < GlyphColumns; ++column) {
                    if (glyph[size_t(row)] & (1u << (GlyphColumns - 1 - column))) {
                        lit(ToOutput(pen + float(column * t.scale), t.y + float(row * t.scale), float(t.scale), zoom));
                    }
                }
            }
        }
        pen += float(GlyphAdvance(codePoint) * t.scale);
    });
}

// Paints the expected ink of the text into the image.
inline void PaintText(PixelImage& image, const ExpectedText& t, float zoom = 1.0f)
{
    ForEachLitSquare(t, zoom, [&](const OutputSquare& s) {
        for (int y = s.y; y < s.y + s.h; ++y) {
            for (int x = s.x; x < s.x + s.w; ++x) {
                if (x >= 0 && y >= 0 && x < image.width && y < image.height) {
                    image.pixels[size_t(y) * size_t(image.width) + size_t(x)] = t.color;
                }
            }
        }
    });
}

inline PixelImage SolidImage(int width, int height, PackedColor color)
{
    PixelImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * size_t(height), color);
    return image;
}

// Success when the two pictures are the same pixel for pixel; else where and how they differ.
inline testing::AssertionResult SamePicture(const PixelImage& actual, const PixelImage& expected)
{
    if (actual.width != expected.width || actual.height != expected.height) {
        return testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", expected "
                                           << expected.width << "x" << expected.height;
    }
    int differing = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (actual.At(x, y) != expected.At(x, y)) {
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    }
    if (differing == 0) {
        return testing::AssertionSuccess();
    }
    std::ostringstream out;
    out << differing << " pixels differ, the first at (" << firstX << ", " << firstY << "): 0x" << std::hex
        << actual.At(firstX, firstY) << " instead of 0x" << expected.At(firstX, firstY);
    return testing::AssertionFailure() << out.str();
}

// Success when, inside the text's cell box, exactly the font's lit pixels have the text's colour.
inline testing::AssertionResult TextDrawn(const PixelImage& image, const ExpectedText& t, float zoom = 1.0f)
{
    PixelImage expected = SolidImage(image.width, image.height, 0);
    PaintText(expected, t, zoom);
    const int x0 = int(t.x * zoom);
    const int y0 = int(t.y * zoom);
    const int x1 = int((t.x + float(MeasureText(t.text, t.scale))) * zoom);
    const int y1 = int((t.y + float(GlyphRows * t.scale)) * zoom);
    int missing = 0;
    int stray = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
            const bool shouldBeLit = expected.At(x, y) == t.color;
            const bool isLit = image.At(x, y) == t.color;
            missing += shouldBeLit && !isLit;
            stray += !shouldBeLit && isLit;
        }
    }
    if (missing == 0 && stray == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "\"" << t.text << "\" at (" << t.x << ", " << t.y << ") scale " << t.scale
                                       << ": " << missing << " pixels missing, " << stray << " stray";
}

// Where a text was found drawn, in output pixels of a picture at zoom 1.
struct FoundText {
    float x = 0.0f;   // left of its first glyph cell, as DrawText was given it (to whole pixels)
    int inkLeft = 0;  // its first lit column
    int inkRight = 0; // one past its last lit column
};

// First lit column of the glyph the code point is drawn with, or -1 for a blank one.
inline int FirstLitColumn(uint32_t codePoint)
{
    const auto found = FontGlyphTable.find(codePoint);
    const Glyph& glyph = found == FontGlyphTable.end() ? FontGlyphTable.at(ReplacementCodePoint) : found->second;
    for (int column = 0; column < GlyphColumns; ++column) {
        for (uint8_t row : glyph) {
            if (row & (1u << (GlyphColumns - 1 - column))) {
                return column;
            }
        }
    }
    return -1;
}

// Looks for the text drawn with its top at y, at the scale and in the colour, taking the first ink
// of that colour in the text's rows at or right of fromX as its first lit column. Success when
// exactly the font's pixels of the text are lit from there, all of them on the picture; found then
// tells where it lies.
inline testing::AssertionResult FindDrawnText(const PixelImage& image, const std::string& text, float y, int scale,
                                              PackedColor color, int fromX, FoundText& found)
{
    const int top = int(y);
    const int bottom = top + GlyphRows * scale;
    int inkX = -1;
    for (int x = std::max(fromX, 0); x < image.width && inkX < 0; ++x) {
        for (int row = std::max(top, 0); row < std::min(bottom, image.height); ++row) {
            if (image.At(x, row) == color) {
                inkX = x;
                break;
            }
        }
    }
    if (inkX < 0) {
        return testing::AssertionFailure() << "\"" << text << "\" at y " << y << ": no ink of " << Hex(color)
                                           << " right of x " << fromX;
    }
    uint32_t first = 0;
    for (size_t i = 0; i < text.size();) {
        const Utf8Step step = DecodeUtf8At(text, i);
        if (step.codePoint != ' ') {
            first = step.codePoint;
            break;
        }
        i += step.length;
    }
    const ExpectedText t{text, float(inkX - std::max(FirstLitColumn(first), 0) * scale), y, scale, color};
    int offCanvas = 0;
    ForEachLitSquare(t, 1.0f, [&](const OutputSquare& s) {
        offCanvas += s.x < 0 || s.y < 0 || s.x + s.w > image.width || s.y + s.h > image.height;
    });
    if (offCanvas > 0) {
        return testing::AssertionFailure() << "\"" << text << "\" at (" << t.x << ", " << y << ") scale " << scale
                                           << ": " << offCanvas << " lit squares off the picture";
    }
    testing::AssertionResult drawn = TextDrawn(image, t);
    if (!drawn) {
        return drawn;
    }
    found.x = t.x;
    found.inkLeft = inkX;
    found.inkRight = int(t.x) + MeasureTextTrimmed(text, scale);
    return testing::AssertionSuccess();
}

// Number of pixels of the colour in the whole image.
inline int CountColor(const PixelImage& image, PackedColor color)
{
    return image.Count(color, 0, 0, image.width, image.height);
}

// Source over destination with the source's alpha, per channel, to within rounding.
inline bool LooksBlended(PackedColor shown, PackedColor under, PackedColor over, int tolerance = 2)
{
    const float a = float(PackedAlpha(over)) / 255.0f;
    const auto channel = [&](uint8_t s, uint8_t d, uint8_t got) {
        const float want = float(s) * a + float(d) * (1.0f - a);
        return std::abs(float(got) - want) <= float(tolerance);
    };
    return channel(PackedRed(over), PackedRed(under), PackedRed(shown)) &&
           channel(PackedGreen(over), PackedGreen(under), PackedGreen(shown)) &&
           channel(PackedBlue(over), PackedBlue(under), PackedBlue(shown));
}

// Success when a framed translucent panel {x, y, w, h} lies over the background: a two-pixel
// ring of the frame colour over it, and inside the fill over the frame. Checked along the row
// 5 px below the panel's top and the column 5 px right of its left edge.
inline testing::AssertionResult FramedPanelAt(const PixelImage& image, PackedColor background, float x, float y,
                                              float w, float h, PackedColor frame, PackedColor fill)
{
    // The software renderer cuts each rectangle to whole pixels.
    const int ix = int(x);
    const int iy = int(y);
    const int iw = int(w);
    const int ih = int(h);
    const int ox = int(x - 2.0f);
    const int oy = int(y - 2.0f);
    const int ow = int(w + 4.0f);
    const int oh = int(h + 4.0f);
    const int row = iy + 5;
    const int column = ix + 5;
    const PackedColor framed = image.At(ox, row);
    const PackedColor inside = image.At(column, row);
    if (!LooksBlended(framed, background, frame)) {
        return testing::AssertionFailure() << "frame colour " << Hex(framed);
    }
    if (!LooksBlended(inside, framed, fill)) {
        return testing::AssertionFailure() << "panel colour " << Hex(inside);
    }
    struct Probe {
        int x, y;
        PackedColor want;
        const char* what;
    };
    const Probe probes[] = {
        {ox - 1, row, background, "left of the frame"},   {ox, row, framed, "frame's left edge"},
        {ix - 1, row, framed, "frame's left ring"},       {ix, row, inside, "panel's left edge"},
        {ix + iw - 1, row, inside, "panel's right edge"}, {ix + iw, row, framed, "frame's right ring"},
        {ox + ow - 1, row, framed, "frame's right edge"}, {ox + ow, row, background, "right of the frame"},
        {column, oy - 1, background, "above the frame"},  {column, oy, framed, "frame's top edge"},
        {column, iy - 1, framed, "frame's top ring"},     {column, iy, inside, "panel's top edge"},
        {column, iy + ih - 1, inside, "panel's bottom"},  {column, iy + ih, framed, "frame's bottom ring"},
        {column, oy + oh - 1, framed, "frame's bottom"},  {column, oy + oh, background, "below the frame"},
    };
    for (const Probe& p : probes) {
        if (p.x < 0 || p.y < 0 || p.x >= image.width || p.y >= image.height) {
            continue;
        }
        if (image.At(p.x, p.y) != p.want) {
            return testing::AssertionFailure() << p.what << " at (" << p.x << ", " << p.y << ") is "
                                               << Hex(image.At(p.x, p.y)) << ", expected " << Hex(p.want);
        }
    }
    return testing::AssertionSuccess();
}
