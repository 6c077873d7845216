// The options pages drawn in German from the shipped catalogs, on both canvas widths and with every
// set of controllers: the cursor, both columns, the prompts and the hint lines stay on the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GermanScreens.h"
#include "app/OptionsScreen.h"
#include "app/OptionsText.h"
#include "gfx/Text.h"
#include "support/TextFit.h"

namespace {

class GermanOptions : public GermanScreenTest {
protected:
    void SetUp() override
    {
        GermanScreenTest::SetUp();
        game.screenState = ScreenOptions;
    }

    // The two columns of a setting page, the four fixed rows' labels added: the cursor, every
    // label and every value on the canvas.
    void ExpectRowsFit(const char* page, std::vector<std::string> labels, const std::vector<std::string>& values)
    {
        for (const char* key : {"Options.DefaultSettings", "Common.Apply", "Common.Revert", "Common.Back"}) {
            labels.push_back(Tr(key, ""));
        }
        int32_t labelWidth = 0;
        int32_t valueWidth = 0;
        for (const std::string& label : labels) {
            labelWidth = std::max(labelWidth, MeasureText(label, 3));
        }
        for (const std::string& value : values) {
            valueWidth = std::max(valueWidth, MeasureText(value, 3));
        }
        const float labelX = cx - float(labelWidth + 32 + valueWidth) * 0.5f;
        const float valueX = labelX + float(labelWidth) + 32.0f;
        EXPECT_TRUE(TextFitsFrom(page, ">", labelX - 24.0f, 3, 0.0f, W));
        for (const std::string& label : labels) {
            EXPECT_TRUE(TextFitsFrom(page, label, labelX, 3, 0.0f, valueX - 32.0f));
        }
        for (const std::string& value : values) {
            EXPECT_TRUE(TextFitsFrom(page, value, valueX, 3, 0.0f, W));
        }
    }

    void ExpectHintFits(const char* page, const std::string& text)
    {
        EXPECT_TRUE(TextFitsCentered(page, text, cx, 2, 0.0f, W));
    }

    std::string ControllerHint(const char* backKey) const { return Controller("Controller.Hint.Select", backKey); }

    void DrawPage()
    {
        Draw([&](SDL_Renderer* r) { DrawOptionsScreen(r, game, devices); });
    }
};

TEST_P(GermanOptions, PageListFitsTheCanvas)
{
    EXPECT_TRUE(TextFitsCentered("options title", Tr("Options.Title", ""), cx, 6, 0.0f, W));
    EXPECT_TRUE(TextFitsCentered("options heading", Tr("Options.Section.Menu", ""), cx, 4, 0.0f, W));
    std::vector<std::string> items;
    for (const char* key : {"Options.Main.Controls", "Options.Main.Graphics", "Options.Main.Audio", "Common.Back"}) {
        items.push_back(Tr(key, ""));
    }
    int32_t widest = 0;
    for (const std::string& item : items) {
        widest = std::max(widest, MeasureText(item, 3));
    }
    const float left = cx - float(widest) * 0.5f;
    EXPECT_TRUE(TextFitsFrom("page list", ">", left - 27.0f, 3, 0.0f, W));
    for (const bool fromPause : {false, true}) {
        game.optionsReturnState = fromPause ? ScreenPaused : ScreenMainMenu;
        ExpectHintFits("page list hint",
                       Tr(fromPause ? "Options.Hint.MainBackToPauseMenu" : "Options.Hint.MainBackToMainMenu", ""));
        ExpectHintFits("page list controller hint",
                       ControllerHint(fromPause ? "Controller.Hint.PauseMenu" : "Controller.Hint.MainMenu"));
        DrawPage();
    }
}

TEST_P(GermanOptions, ControlsPageFitsWithEveryDeviceAndCapture)
{
    game.optionsPage = PageControls;
    game.controlsEditActive = true;
    EXPECT_TRUE(TextFitsCentered("controls heading", Tr("Options.Section.Controls", ""), cx, 4, 0.0f, W));
    // Unbound slots make the longest labels.
    game.editKeyboardBindings[0] = 0;
    game.editGamepadBindings[0] = -1;
    game.editJoystickBindings[0] = -1;
    for (uint32_t device = 0; device < 3; ++device) {
        game.editControlsDevice = device;
        const BindingView view = ShownBindings(game);
        std::vector<std::string> labels = {Tr("Options.Controls.Device", "")};
        std::vector<std::string> values;
        const char* deviceKeys[] = {"Device.Keyboard", "Device.Gamepad", "Device.Joystick"};
        std::string deviceText = Tr(deviceKeys[device], "");
        if (device != 0) {
            // The longer of ON and OFF.
            const std::string& on = Tr("Common.On", "");
            const std::string& off = Tr("Common.Off", "");
            deviceText += " (" + (MeasureText(on, 3) > MeasureText(off, 3) ? on : off) + ")";
        }
        values.push_back(deviceText);
        for (uint32_t slot = 0; slot < 5; ++slot) {
            labels.push_back(ActionName(device, slot));
            values.push_back(BindingLabel(view, slot));
        }
        ExpectRowsFit("controls page", labels, values);

        game.captureActive = false;
        ExpectHintFits("controls hint", Tr("Options.Controls.Hint.RebindDevice", ""));
        ExpectHintFits("controls controller hint", ControllerHint("Controller.Hint.Back"));
        DrawPage();

        const char* promptKeys[] = {"Options.Controls.BindPrompt.Keyboard", "Options.Controls.BindPrompt.Gamepad",
                                    "Options.Controls.BindPrompt.Joystick"};
        game.captureActive = true;
        game.captureDevice = static_cast<CaptureDevice>(device + 1);
        for (uint32_t slot = 0; slot < 5; ++slot) {
            game.captureKeyboardAction = game.captureGamepadAction = game.captureJoystickAction = slot;
            ExpectHintFits("capture prompt", Tr(promptKeys[device], "") + ActionName(device, slot));
            DrawPage();
        }
        ExpectHintFits("capture hint", Tr("Options.Controls.Hint.EscCancelDelClear", ""));
    }
}

TEST_P(GermanOptions, GraphicsPageFitsWithEveryValue)
{
    game.optionsPage = PageGraphics;
    EXPECT_TRUE(TextFitsCentered("graphics heading", Tr("Options.Section.Graphics", ""), cx, 4, 0.0f, W));
    const std::vector<std::string> labels = {
        Tr("Options.Graphics.Resolution", ""), Tr("Options.Graphics.AspectMode", ""),
        Tr("Options.Graphics.RefreshRate", ""), Tr("Options.Graphics.DisplayMode", ""),
        Tr("Options.Graphics.Vsync", "")};
    // The widest value of each row: the largest size offered, every mode, a three-digit rate.
    const std::vector<std::string> values = {"5120X1440",
                                             Tr("Options.Graphics.AspectMode.Widescreen", ""),
                                             Tr("Options.Graphics.AspectMode.Classic4x3", ""),
                                             "240 HZ",
                                             Tr("Options.Graphics.AutoRefresh", ""),
                                             Tr("Options.Graphics.DisplayMode.Fullscreen", ""),
                                             Tr("Options.Graphics.DisplayMode.Windowed", ""),
                                             Tr("Common.On", ""),
                                             Tr("Common.Off", "")};
    ExpectRowsFit("graphics page", labels, values);
    ExpectHintFits("graphics hint", Tr("Options.Hint.LeftRightChange", ""));
    ExpectHintFits("graphics keyboard hint", Tr("Options.Hint.EnterSelectEscBack", ""));
    ExpectHintFits("graphics controller hint", ControllerHint("Controller.Hint.Back"));
    DrawPage();
}

TEST_P(GermanOptions, AudioPageFitsWithEveryLanguage)
{
    game.optionsPage = PageAudio;
    EXPECT_TRUE(TextFitsCentered("audio heading", Tr("Options.Section.Audio", ""), cx, 4, 0.0f, W));
    const std::vector<std::string> labels = {
        Tr("Options.Audio.MasterVolume", ""), Tr("Options.Audio.MusicVolume", ""), Tr("Options.Audio.SfxVolume", ""),
        Tr("Options.Audio.Music", ""),        Tr("Options.Audio.Sfx", ""),         Tr("Options.Audio.Language", "")};
    std::vector<std::string> values = {"100%", Tr("Common.On", ""), Tr("Common.Off", "")};
    for (const LanguageInfo& language : LocalizationState.languages) {
        values.push_back(LanguageDisplayName(language.code));
    }
    ExpectRowsFit("audio page", labels, values);
    ExpectHintFits("audio hint", Tr("Options.Hint.LeftRightChange", ""));
    ExpectHintFits("audio keyboard hint", Tr("Options.Hint.EnterSelectEscBack", ""));
    ExpectHintFits("audio controller hint", ControllerHint("Controller.Hint.Back"));
    DrawPage();
}

INSTANTIATE_TEST_SUITE_P(Table, GermanOptions, testing::ValuesIn(LayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

} // namespace
