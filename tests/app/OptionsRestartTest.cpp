// A player's way through the options in the running game: a 960 x 720 window, Fire on a new key and
// German, all at once and again after a restart.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <initializer_list>
#include <memory>

#include "app/App.h"
#include "app/LogicalCanvas.h"
#include "persist/LocalizationState.h"
#include "persist/TextLookup.h"
#include "support/Headless.h"
#include "support/OptionsFiles.h"

namespace {

// Runs the real App frame by frame against a fake clock, and starts it twice in one test. Start
// and Stop bracket one run, Keys plays one frame, and ExpectTheChoices is asked after each start,
// so the second answer depends on what the first run saved.
class OptionsRestart : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        // Options saved by an earlier test would otherwise change the starting values.
        RemoveOptionsFiles();
    }
    void TearDown() override
    {
        // Covers a test that failed midway; Stop does nothing when no App is left.
        Stop();
        LogicalWidth = 1280;
        LocalizationState = LocalizationRecord();
    }

    void Start()
    {
        app = std::make_unique<App>();
        ASSERT_TRUE(StartUp(*app, ClockOf(clock)));
        SDL_SyncWindow(app->window);
        // Events left over from creating the window are dropped, so the first frame handles only
        // the keys pushed by the test.
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    }
    void Stop()
    {
        if (app) {
            ShutDown(*app);
            app.reset();
        }
    }
    // The keys pressed in one frame.
    void Keys(std::initializer_list<SDL_Scancode> keys)
    {
        // The keys are queued first and then handled in order by a single RunFrame.
        for (const SDL_Scancode key : keys) {
            PushKey(key);
        }
        clock.now += 16;
        RunFrame(*app, ClockOf(clock));
        SDL_SyncWindow(app->window);
    }

    // Everything the player chose, in the game, the window and the texts.
    void ExpectTheChoices()
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(app->window, &w, &h);
        EXPECT_EQ(w, 960);
        EXPECT_EQ(h, 720);
        EXPECT_EQ(SDL_GetWindowFlags(app->window) & SDL_WINDOW_FULLSCREEN, 0u);
        EXPECT_EQ(LogicalWidth, 960);
        EXPECT_EQ(app->game.keyboardBindings[2], uint32_t(SDL_SCANCODE_F));
        EXPECT_EQ(app->game.audioSettings.Language, "de");
        // "OPTIONS" is the fallback text, so "OPTIONEN" can come only from the loaded German
        // catalog.
        EXPECT_EQ(Tr("Options.Title", "OPTIONS"), "OPTIONEN");
    }

    SdlSession sdl;
    FakeClock clock;
    std::unique_ptr<App> app;
};

TEST_F(OptionsRestart, WindowBindingAndLanguageShowAtOnceAndAfterARestart)
{
    Start();
    Keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN}); // OPTIONS
    ASSERT_EQ(app->game.screenState, ScreenOptions);

    // GRAPHICS: 960 x 720, windowed, APPLY.
    Keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN});
    ASSERT_EQ(app->game.optionsPage, PageGraphics);
    app->game.graphicsPageSelection = 0;
    // Steps left until the size is found. A step that leaves the index unchanged fails the test
    // instead of looping forever.
    while (SelectedResolution(app->game).width != 960 || SelectedResolution(app->game).height != 720) {
        const int32_t before = app->game.resolutionIndex;
        Keys({SDL_SCANCODE_LEFT});
        ASSERT_NE(app->game.resolutionIndex, before) << "960 x 720 is offered";
    }
    // From row 0 three steps reach row 3, the window mode; three more reach row 6, APPLY.
    Keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN}); // windowed
    Keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN}); // APPLY
    Keys({SDL_SCANCODE_ESCAPE});

    // CONTROLS: Fire on F, APPLY.
    Keys({SDL_SCANCODE_UP, SDL_SCANCODE_RETURN});
    ASSERT_EQ(app->game.optionsPage, PageControls);
    app->game.controlsPageSelection = 0;
    // Row 3 is slot 2, the binding checked later. After F is captured, four steps lead to APPLY on
    // row 7.
    Keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN});
    ASSERT_TRUE(app->game.captureActive);
    Keys({SDL_SCANCODE_F});
    Keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN}); // APPLY
    Keys({SDL_SCANCODE_ESCAPE});

    // AUDIO: the next language, APPLY.
    Keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN});
    ASSERT_EQ(app->game.optionsPage, PageAudio);
    app->game.audioPageSelection = 5;
    Keys({SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN});
    ExpectTheChoices();
    EXPECT_FALSE(app->game.optionsDirty) << "the frame wrote Config.ini";

    Stop();
    // The globals outlive the App, so they are reset by hand; otherwise the second check could
    // pass on leftovers of the first run.
    LocalizationState = LocalizationRecord();
    LogicalWidth = 1280;
    Start();
    ExpectTheChoices();
}

} // namespace
