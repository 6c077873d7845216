// The credits as they rise: three headings, each with the author line 38 px below it.
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "app/CreditsScreen.h"

namespace {

constexpr PackedColor Heading = MakePackedColor(245, 245, 245);
constexpr PackedColor Author = MakePackedColor(185, 185, 185);
const std::string AuthorLine = "Alrik \"Ostrel\" Maradin";

// One canvas width and scroll position; the name labels the test and its failure output.
struct CreditsCase {
    const char* name;
    int width;
    float scroll;
};

void PrintTo(const CreditsCase& c, std::ostream* out) { *out << c.name; }

// 0: the first heading waits at y 760, below the canvas. 60: it has risen to 700 and shows its
// top rows. 1090: the last author line is at -64, above the canvas.
const CreditsCase CreditsCases[] = {
    {"W1280Start", 1280, 0.0f},       {"W1280FirstHeadingComesIn", 1280, 60.0f},
    {"W1280MidScroll", 1280, 500.0f}, {"W1280HalfPixelScroll", 1280, 333.5f},
    {"W1280End", 1280, 1090.0f},      {"W960MidScroll", 960, 500.0f},
    {"W960LastLineLeaving", 960, 1040.0f},
};

class CreditsRise : public ScreenTest, public testing::WithParamInterface<CreditsCase> {};

TEST_P(CreditsRise, HeadingsAndAuthorLinesAtTheirHeight)
{
    const CreditsCase c = GetParam();
    Open(c.width);
    game.creditsScroll = c.scroll;
    // The picture starts out dark red and the expected one blank, so a spot the screen leaves
    // unpainted fails the comparison.
    const PixelImage shown = Draw([&](SDL_Renderer* r) { DrawCredits(r, game); }, MakePackedColor(90, 20, 20));

    const float cx = float(c.width) / 2.0f;
    // Entries are 114 px apart. At scroll 500 the headings lie at 260, 374 and 488, and the last
    // author line at 526; at 333.5 everything sits on half pixels, starting at 426.5. At 1040 the
    // last author line is at -14, partly above the edge.
    const float y0 = 760.0f - c.scroll;
    PixelImage expected = Blank();
    const char* headings[] = {"PROGRAMMED BY", "GFX BY", "SFX & MUSIC BY"};
    for (int i = 0; i < 3; ++i) {
        PaintText(expected, Centered(headings[i], cx, y0 + 114.0f * float(i), 4, Heading));
        PaintText(expected, Centered(AuthorLine, cx, y0 + 114.0f * float(i) + 38.0f, 4, Author));
    }
    EXPECT_TRUE(SamePicture(shown, expected)) << "the black background covers what was there";
}

INSTANTIATE_TEST_SUITE_P(Table, CreditsRise, testing::ValuesIn(CreditsCases),
                         [](const testing::TestParamInfo<CreditsCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, CreditsHeadingsFollowTheLanguageTheAuthorDoesNot)
{
    Open(1280);
    // Two of the three headings are overridden and GFX BY is not, which shows that each heading is
    // looked up by itself and an absent entry keeps the built-in text.
    LocalizationState.texts["Credits.ProgrammedBy"] = "PROGRAMMIERT VON";
    LocalizationState.texts["Credits.SfxMusicBy"] = "TON & MUSIK VON";
    game.creditsScroll = 500.0f;
    const PixelImage shown = Draw([&](SDL_Renderer* r) { DrawCredits(r, game); });
    EXPECT_TRUE(TextDrawn(shown, Centered("PROGRAMMIERT VON", 640, 260, 4, Heading)));
    EXPECT_TRUE(TextDrawn(shown, Centered("GFX BY", 640, 374, 4, Heading)));
    EXPECT_TRUE(TextDrawn(shown, Centered("TON & MUSIK VON", 640, 488, 4, Heading)));
    // The author line is compared with the same constant as in the untranslated tests, in the
    // dimmer author colour.
    EXPECT_TRUE(TextDrawn(shown, Centered(AuthorLine, 640, 526, 4, Author)));
}

} // namespace
