// The built game started three times over a Config.ini whose window cannot be opened as it asks:
// a size the display's list does not hold, fullscreen sizes far beyond the screen. Every start shows
// its first frame within 2 s, stays within a small multiple of a normal start's memory and quits
// with 0; the first writes the size that fits back, and the player's changed volume is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameStart.h"
#include "support/Headless.h"
#include "support/OptionsFiles.h"

namespace {

namespace fs = std::filesystem;

// Config.ini with the graphics values given and a volume the player changed.
std::string PlayersOptions(const std::string& width, const std::string& height, const std::string& fullscreen)
{
    std::string text = DefaultOptionsFile(width, height, "widescreen", fullscreen);
    const std::string volume = "MasterVolume=\"100\"";
    text.replace(text.find(volume), volume.size(), "MasterVolume=\"35\"");
    return text;
}

class HostileWindowFiles : public testing::Test {
protected:
    void SetUp() override { scratch = MakeTemporaryHome(); }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
    fs::path scratch;
};

// The offscreen display is 1024 x 768: 960 x 540 is the largest widescreen size that fits.
TEST_F(HostileWindowFiles, EveryStartFitsTheScreenAndKeepsThePlayersOptions)
{
    const struct {
        const char* name;
        const char* width;
        const char* height;
        const char* fullscreen;
        std::string logged; // by the first start only
    } cases[] = {
        {"Window1024x576", "1024", "576", "0",
         "The 1024x576 window in Config.ini is not offered, and 1280x720 in its place does not fit the 1024x768 "
         "desktop; opening 960x540 instead"},
        {"Fullscreen65536x18432", "65536", "18432", "1",
         "The 65536x18432 fullscreen size in Config.ini does not fit the 1024x768 display; using 960x540 instead"},
        {"Fullscreen2147483647x1207959552", "2147483647", "1207959552", "1",
         "The 2147483647x1207959552 fullscreen size in Config.ini does not fit the 1024x768 display; using 960x540 "
         "instead"},
        {"Fullscreen16384x9216", "16384", "9216", "1",
         "The 16384x9216 fullscreen size in Config.ini does not fit the 1024x768 display; using 960x540 instead"},
    };

    const GameStart normal = StartAndQuit(CopyGame(scratch / "normal"));
    PrintGameStart("NormalStart", normal);
    ExpectPlayedAndQuit(normal);
    for (const auto& c : cases) {
        const GameCopy copy = CopyGame(scratch / c.name);
        std::ofstream(copy.userFolder / "Config.ini", std::ios::binary | std::ios::trunc)
            << PlayersOptions(c.width, c.height, c.fullscreen);
        const std::string fitted = PlayersOptions("960", "540", c.fullscreen);
        for (int start = 1; start <= 3; ++start) {
            const std::string name = std::string(c.name) + " start " + std::to_string(start);
            SCOPED_TRACE(name);
            const GameStart figures = StartAgainAndQuit(copy);
            PrintGameStart(name.c_str(), figures);
            ExpectPlayedAndQuit(figures);
            ExpectPeakWithinASmallMultiple(figures, normal);
            EXPECT_EQ(Occurrences(figures.log, c.logged), start == 1 ? 1 : 0) << figures.log;
            EXPECT_EQ(Occurrences(figures.log, "does not fit"), start == 1 ? 1 : 0) << figures.log;
            EXPECT_EQ(ReadWholeFile(copy.userFolder / "Config.ini"), fitted);
            EXPECT_FALSE(fs::exists(copy.userFolder / "Config.ini.bak"));
        }
    }
}

} // namespace
