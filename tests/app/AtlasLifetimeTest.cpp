/*
 * Starts and shuts down the app on a fake clock, checking that the atlas texture exists in between
 * and is null afterwards.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "gfx/SpriteAtlas.h"
#include "support/Headless.h"

namespace {

TEST(AtlasLifetimeTest, StartUpPaintsTheAtlasAndShutDownDestroysIt)
{
    // Declared first, so the session outlives the app.
    SdlSession session;
    ASSERT_TRUE(session.ok());
    FakeClock fake;
    App app;
    ASSERT_TRUE(StartUp(app, ClockOf(fake)));
    EXPECT_NE(SpriteAtlas.texture, nullptr);
    // Painting leaves the window as the render target.
    EXPECT_EQ(SDL_GetRenderTarget(app.renderer), nullptr);
    ShutDown(app);
    EXPECT_EQ(SpriteAtlas.texture, nullptr);
    EXPECT_EQ(app.renderer, nullptr);
}

} // namespace
