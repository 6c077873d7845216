// The painted art is compared with reviewed golden images; after a deliberate change to a sprite
// or a glyph, `cmake --build build/test --target art` rewrites them (and the previews in
// build/test/art) for review.
#include <gtest/gtest.h>

#include <string>

#include "gfx/SpriteAtlas.h"
#include "tests/gfx/CanvasFixture.h"
#include "tools/ArtRender.h"
#include "tools/Png.h"

namespace {

// File names are appended by plain concatenation, so the closing slash has to stay.
const std::string GoldenDir = std::string(VQ_TEST_DATA_DIR) + "/gfx/";

// The ASSERT checks return from this helper only, so a caller carries on after a failure here. The
// size checks must come before the loops, because the golden image is indexed with the actual
// image's coordinates.
void ExpectSameImage(const ArtImage& actual, const std::string& goldenName)
{
    const std::optional<ArtImage> golden = ReadPngFile(GoldenDir + goldenName);
    ASSERT_TRUE(golden) << "cannot read " << GoldenDir + goldenName;
    ASSERT_EQ(actual.width, golden->width);
    ASSERT_EQ(actual.height, golden->height);
    int differing = 0;
    std::string first;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (actual.At(x, y) != golden->At(x, y)) {
                // The post-increment makes this true for the first mismatch alone, in row order
                // from the top left; later ones are only counted.
                if (differing++ == 0) {
                    first = std::to_string(x) + ", " + std::to_string(y);
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << goldenName << " differs in " << differing << " pixels, first at " << first;
}

using GoldenImageTest = CanvasTest;

TEST_F(GoldenImageTest, AtlasMatchesItsGoldenImage)
{
    ASSERT_TRUE(BuildTextureAtlas(renderer()));
    const ArtImage atlas = AtlasImage(renderer());
    // The pixels are already copied into the ArtImage, so the atlas can go before the comparison,
    // and a failed comparison leaves no atlas behind.
    DestroyTextureAtlas();
    ExpectSameImage(atlas, "Atlas.png");
}

TEST_F(GoldenImageTest, EveryGlyphMatchesItsGoldenLine)
{
    const ArtImage line = GlyphLineImage(renderer());
    EXPECT_EQ(line.width, 104 * 7 + 8);
    ExpectSameImage(line, "FontLine.png");
}

TEST(PngTest, EncodedImagesDecodeToTheSamePixels)
{
    ArtImage image;
    // 300 x 70 pixels of four bytes are 84,000 bytes, while a stored deflate block holds at most
    // 65,535.
    image.width = 300; // more than one stored block
    image.height = 70;
    for (int i = 0; i < image.width * image.height; ++i) {
        image.pixels.push_back(MakePackedColor(uint8_t(i), uint8_t(i >> 8), uint8_t(i * 7), uint8_t(255 - i)));
    }
    const std::optional<ArtImage> decoded = DecodePng(EncodePng(image));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, image.width);
    EXPECT_EQ(decoded->pixels, image.pixels);

    std::vector<uint8_t> damaged = EncodePng(image);
    // Byte 40 lies behind the 8-byte signature and the 25-byte header chunk, so the decoder has to
    // notice damage further in than the header.
    damaged[40] ^= 0xFF;
    EXPECT_FALSE(DecodePng(damaged));
}

} // namespace
