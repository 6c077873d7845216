// Batched rectangles, discs and shots leave exactly the pixels of drawing them one by one.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gfx/Primitives.h"
#include "gfx/RectBatch.h"
#include "gfx/ShotBatch.h"
#include "tests/gfx/PlayCanvas.h"

namespace {

struct OutputCase {
    const char* name;
    int outputW;
    int outputH;
    // Width of the coordinate space that the shapes are given in; its ratio to outputW sets the
    // scale.
    int logicalW;
};

// The cases vary the scale because rounding to pixels is where batching could drift. At 640 pixels
// for 1280 units a pixel spans two units, at 1920 a unit spans one and a half pixels, and 1280 x
// 1024 leaves 304 rows outside a picture 720 high.
const OutputCase Outputs[] = {
    {"Plain1280", 1280, 720, 1280},
    {"Classic960", 960, 720, 960},
    {"HalfSizeUnit2", 640, 360, 1280},
    {"UpscaledBy1Point5", 1920, 1080, 1280},
    {"LetterboxedTall", 1280, 1024, 1280},
};

class DrawBatchTest : public PlayCanvasTest, public testing::WithParamInterface<OutputCase> {
protected:
    void SetUp() override { Open(GetParam().outputW, GetParam().outputH, GetParam().logicalW); }
};

struct Disc {
    float cx, cy, r;
    PackedColor color;
};

TEST_P(DrawBatchTest, DiscsMatchFillCircle)
{
    // Zero, tiny and negative radii are included because the batch must treat them just as
    // FillCircle does, whether or not that paints anything. Translucent discs make a lost, doubled
    // or reordered strip visible, which opaque ones could hide.
    const std::vector<Disc> discs = {
        {100.0f, 100.0f, 0.0f, MakePackedColor(255, 255, 255)},
        {130.5f, 100.25f, 0.4f, MakePackedColor(255, 255, 255)},
        {160.0f, 100.0f, 2.6f, MakePackedColor(200, 80, 80)},
        {200.0f, 100.0f, -3.0f, MakePackedColor(200, 80, 80)},
        {400.7f, 300.3f, 64.0f, MakePackedColor(255, 220, 100, 110)},
        {430.0f, 320.0f, 40.0f, MakePackedColor(255, 220, 100, 110)}, // overlaps the last one: blending order
        {640.0f, 670.0f, 460.0f, MakePackedColor(255, 245, 120, 130)}, // a shock wave reaching far below
        {900.0f, -300.0f, 320.0f, MakePackedColor(90, 230, 120, 200)}, // mostly above the canvas
        {300.0f, 1500.0f, 790.5f, MakePackedColor(90, 130, 220, 180)}, // mostly below
    };
    const PixelImage single = Drawn([&](SDL_Renderer* r) {
        for (const Disc& d : discs) {
            FillCircle(r, d.cx, d.cy, d.r, d.color);
        }
    });
    const PixelImage batched = Drawn([&](SDL_Renderer* r) {
        RectBatch batch = MakeRectBatch(r);
        for (const Disc& d : discs) {
            BatchDisc(batch, d.cx, d.cy, d.r, d.color);
        }
        // Rectangles may still be waiting in the batch, so it has to be flushed inside the
        // callback, before the picture is read.
        FlushRects(batch);
    });
    EXPECT_EQ(DifferingPixels(single, batched), 0);
}

TEST_P(DrawBatchTest, MixedColoursKeepTheirOrder)
{
    struct Rect {
        float x, y, w, h;
        PackedColor color;
    };
    // Filled once and used by both drawings, so the random numbers cannot differ between them.
    std::vector<Rect> rects;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-20.0f, 700.0f);
    std::uniform_real_distribution<float> size(0.5f, 60.0f);
    // Two of the three colours are translucent, so where rectangles overlap the result depends on
    // which came first.
    const PackedColor colors[] = {MakePackedColor(235, 235, 235), MakePackedColor(180, 185, 190, 128),
                                  MakePackedColor(30, 180, 255, 60)};
    // i / 7 changes the colour after seven rectangles: 0 to 6 use the first, 7 to 13 the second,
    // 14 to 20 the third, and 21 starts over. A batch that gathered equal colours across these
    // changes would alter the blending.
    for (int i = 0; i < 300; ++i) {
        // Runs of one colour, then a change, as a frame's layers come.
        rects.push_back({pos(rng), pos(rng), size(rng), size(rng), colors[(i / 7) % 3]});
    }
    const PixelImage single = Drawn([&](SDL_Renderer* r) {
        for (const Rect& q : rects) {
            FillRect(r, q.x, q.y, q.w, q.h, q.color);
        }
    });
    const PixelImage batched = Drawn([&](SDL_Renderer* r) {
        RectBatch batch = MakeRectBatch(r);
        for (const Rect& q : rects) {
            BatchRect(batch, q.x, q.y, q.w, q.h, q.color);
        }
        FlushRects(batch);
    });
    EXPECT_EQ(DifferingPixels(single, batched), 0);
}

TEST_P(DrawBatchTest, ShotsMatchDrawingThemOneByOne)
{
    // Shots in every relation: alone, twins 12 apart, a lane of shots close behind each other,
    // shots crossing each other's cores, and fractional positions.
    struct Shot {
        float x, y;
    };
    std::vector<Shot> shots;
    // Twelve pairs, 43 apart in height, from y 650 up to 177.
    for (int i = 0; i < 12; ++i) {
        shots.push_back({634.0f, 650.0f - float(i) * 43.0f});
        shots.push_back({646.0f, 650.0f - float(i) * 43.0f});
    }
    // Only 3 apart, from y 300 to 327, so that neighbours overlap.
    for (int i = 0; i < 10; ++i) {
        shots.push_back({543.0f, 300.0f + float(i) * 3.0f});
    }
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> x(500.0f, 520.0f);
    std::uniform_real_distribution<float> y(100.0f, 130.0f);
    // Sixty shots share an area of 20 by 30, which forces many crossings. There a later shot can
    // cover the inner colour of an earlier one, so painting all outer parts and then all inner
    // parts would not give the same picture.
    for (int i = 0; i < 60; ++i) {
        shots.push_back({x(rng), y(rng)});
    }
    // Both ways of drawing get the same unit, so a difference can only come from the batching.
    const int unit = PixelUnit(renderer());
    // Both directions are compared, each with its own pair of colours.
    for (bool up : {true, false}) {
        const PackedColor outer = up ? MakePackedColor(240, 208, 72) : MakePackedColor(250, 132, 72);
        const PackedColor inner = up ? MakePackedColor(255, 236, 132) : MakePackedColor(255, 205, 130);
        const PixelImage single = Drawn([&](SDL_Renderer* r) {
            for (const Shot& s : shots) {
                DrawBullet(r, s.x, s.y, unit, up, outer, inner);
            }
        });
        const PixelImage batched = Drawn([&](SDL_Renderer* r) {
            ShotBatch batch = MakeShotBatch(r, unit, up, outer, inner);
            for (const Shot& s : shots) {
                BatchShot(batch, s.x, s.y);
            }
            // As with the rectangles, the batch is complete only after this call.
            FlushShots(batch);
        });
        EXPECT_EQ(DifferingPixels(single, batched), 0) << (up ? "player shots" : "enemy shots");
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, DrawBatchTest, testing::ValuesIn(Outputs),
                         [](const testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

} // namespace
