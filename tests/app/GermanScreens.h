#pragma once
// Screens drawn in German from the shipped catalogs, on both canvas widths and with every set of
// controllers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ScreenFixture.h"
#include "app/ControllerHint.h"
#include "persist/Localization.h"
#include "persist/TextLookup.h"

struct LayoutCase {
    const char* name;
    int width;
    Controllers controllers;
};

inline void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

inline const LayoutCase LayoutCases[] = {
    {"W1280", 1280, Controllers::None},
    {"W1280Gamepad", 1280, Controllers::Gamepad},
    {"W1280BothControllers", 1280, Controllers::Both},
    {"W960", 960, Controllers::None},
    {"W960Gamepad", 960, Controllers::Gamepad},
    {"W960BothControllers", 960, Controllers::Both},
};

// The canvas of the case's width with its controllers plugged in and the German catalog loaded.
class GermanScreenTest : public ScreenTest, public testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Open(GetParam().width);
        Plug(GetParam().controllers);
        game.audioSettings.Language = "de";
        InitLocalization(game);
        ASSERT_EQ(LocalizationState.currentLanguage, "de");
        ASSERT_TRUE(LocalizationState.loaded) << "the shipped catalogs lie beside the test program";
        W = float(GetParam().width);
        cx = W / 2.0f;
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        LocalizationState = LocalizationRecord();
    }

    // The controller hint line with the texts of the two keys.
    std::string Controller(const char* selectKey, const char* backKey) const
    {
        return ControllerHintText(game, devices, Tr(selectKey, ""), Tr(backKey, ""));
    }

    float W = 0.0f;
    float cx = 0.0f;
};
