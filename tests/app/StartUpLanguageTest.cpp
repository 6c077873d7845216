// Start-up picks the language of Config.ini from the catalogs beside the program, and a language
// it had to replace is written back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/App.h"
#include "persist/LocalizationState.h"
#include "persist/Storage.h"
#include "persist/TextLookup.h"
#include "support/Headless.h"

namespace {

class StartUpLanguage : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sdl.ok()) << SDL_GetError(); }
    void TearDown() override
    {
        if (started) {
            ShutDown(app);
        }
        LocalizationState = LocalizationRecord();
    }

    // The option both in the stored Config.ini and in the record the options are read into.
    void StartWithLanguage(const std::string& language)
    {
        std::ofstream(PrefFilePath("Config.ini"), std::ios::binary | std::ios::trunc)
            << "[Options]\r\nLanguage = \"" << language << "\"\r\n";
        app.game.audioSettings.Language = language;
        started = StartUp(app, ClockOf(clock));
        ASSERT_TRUE(started);
    }

    SdlSession sdl;
    FakeClock clock;
    App app;
    bool started = false;
};

TEST_F(StartUpLanguage, GermanShowsTheTitleMenuInGerman)
{
    StartWithLanguage("de");
    EXPECT_EQ(LocalizationState.currentLanguage, "de");
    EXPECT_EQ(app.game.audioSettings.Language, "de");
    EXPECT_EQ(Tr("MainMenu.NewGame", "NEW GAME"), "NEUES SPIEL");
    EXPECT_EQ(Tr("MainMenu.Quit", "QUIT"), "BEENDEN");
    clock.now += 16;
    RunFrame(app, ClockOf(clock));
    EXPECT_EQ(app.game.screenState, ScreenMainMenu);
}

TEST_F(StartUpLanguage, AnUnlistedLanguageBecomesTheDefaultAndIsWrittenBack)
{
    StartWithLanguage("fr");
    EXPECT_EQ(app.game.audioSettings.Language, "en");
    EXPECT_TRUE(app.game.optionsDirty);
    EXPECT_EQ(Tr("MainMenu.NewGame", "NEW GAME"), "NEW GAME");
}

} // namespace
