// The options pages drawn in German from the shipped catalogs, on both canvas widths and with every
// set of controllers, measured in the picture: every text is found whole on the canvas, the labels
// and the values each stand in one column, the labels' ink ends a column gap before the values'
// ink begins, and the cursor stands clear of its label.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "GermanScreens.h"
#include "OptionsScreenColors.h"
#include "app/OptionsScreen.h"
#include "app/OptionsText.h"
#include "gfx/Text.h"

namespace {

using namespace OptionsScreenColors;

// Passed both to the search and to MeasureText, since a start position derived from a width holds
// only at the scale the row was drawn in.
constexpr int RowScale = 3;
// The least number of pixels between the rightmost ink of the labels and the leftmost ink of the
// values: labels ending at 400 allow values from 432 on, and 431 fails.
constexpr int ColumnGap = 32;

using Rows = OptionRows;

// The tests put the game into a state, draw it with DrawPage and search the picture for the texts
// they expect. Positions, scales and colors are spelled out here, so a change to the screen's
// layout has to be repeated in these numbers.
class GermanOptions : public GermanScreenTest {
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base fixture's, so it has to be called by hand before the
        // game is touched.
        GermanScreenTest::SetUp();
        game.screenState = ScreenOptions;
    }

    // Renders the game as it stands at the call. A picture does not follow later changes, so a
    // test draws again after it alters a field.
    PixelImage DrawPage()
    {
        return Draw([&](SDL_Renderer* r) { DrawOptionsScreen(r, game, devices); });
    }

    // A line of its own, found whole on the canvas.
    static void ExpectLine(const PixelImage& shown, const std::string& text, float y, int scale, PackedColor color)
    {
        // Where the text was found does not matter here, so the result is dropped. The search
        // starts at 0, the left edge.
        FoundText found;
        EXPECT_TRUE(FindDrawnText(shown, text, y, scale, color, 0, found));
    }

    // The title and the page heading.
    void ExpectFrame(const PixelImage& shown, const char* headingKey) const
    {
        // The title and heading keep their heights on all four pages; the headingKey alone tells
        // which page was drawn.
        ExpectLine(shown, Tr("Options.Title", ""), 42, 6, Title);
        ExpectLine(shown, Tr(headingKey, ""), 100, 4, Heading);
    }

    // A setting page's rows with its four fixed rows after them, row 0 under the cursor.
    static void ExpectRows(const PixelImage& shown, Rows rows)
    {
        // The fixed rows have no value, and the empty string makes the search below skip the value
        // column for them. The list is a copy, so the caller's rows stay as they were.
        for (const char* key : {"Options.DefaultSettings", "Common.Apply", "Common.Revert", "Common.Back"}) {
            rows.emplace_back(Tr(key, ""), "");
        }
        FoundText cursor;
        std::vector<FoundText> labels;
        std::vector<FoundText> values;
        // A failed ASSERT in this loop leaves ExpectRows, not the test that called it, which goes
        // on with its hint lines.
        for (size_t r = 0; r < rows.size(); ++r) {
            // Rows stand 34 pixels apart from 150 down. With five settings the fixed rows begin at
            // 150 + 5 * 34 = 320 and the last is at 422; with six settings the last is at 456.
            const float y = 150.0f + 34.0f * float(r);
            const PackedColor color = r == 0 ? Selected : Row;
            int from = 0;
            if (r == 0) {
                // The cursor shares line and color with the label of row 0, so it is located first
                // and the label is looked for to the right of it.
                ASSERT_TRUE(FindDrawnText(shown, ">", y, RowScale, Selected, 0, cursor));
                from = int(cursor.x) + MeasureText(">", RowScale);
            }
            FoundText label;
            ASSERT_TRUE(FindDrawnText(shown, rows[r].first, y, RowScale, color, from, label));
            labels.push_back(label);
            if (!rows[r].second.empty()) {
                FoundText value;
                // Starting behind the label keeps a value from being matched inside the label's
                // own text, which has the same height and color.
                const int afterLabel = int(label.x) + MeasureText(rows[r].first, RowScale);
                ASSERT_TRUE(FindDrawnText(shown, rows[r].second, y, RowScale, color, afterLabel, value));
                values.push_back(value);
            }
        }
        int labelsEnd = 0;
        for (size_t r = 0; r < labels.size(); ++r) {
            // Columns are compared by where the text starts, not by its ink, because the first
            // letters of different words leave different blank space at their left.
            EXPECT_EQ(labels[r].x, labels[0].x) << "label column, row " << r << ": " << rows[r].first;
            labelsEnd = std::max(labelsEnd, labels[r].inkRight);
        }
        int valuesStart = shown.width;
        // The column gap is taken between the longest label and the leftmost value even when they
        // are in different rows, which is stricter than comparing row by row.
        for (size_t r = 0; r < values.size(); ++r) {
            EXPECT_EQ(values[r].x, values[0].x) << "value column, row " << r << ": " << rows[r].second;
            valuesStart = std::min(valuesStart, values[r].inkLeft);
        }
        EXPECT_GE(valuesStart - labelsEnd, ColumnGap) << "the labels' ink ends at " << labelsEnd
                                                      << ", the values' ink begins at " << valuesStart;
        EXPECT_LT(cursor.inkRight, labels[0].inkLeft) << "the cursor runs into its label";
    }

    std::string ControllerHint(const char* backKey) const { return Controller("Controller.Hint.Select", backKey); }

    // The second hint line: the controller hint, or the keyboard's line without a controller.
    std::string SecondHint(const char* backKey, const char* keyboardKey) const
    {
        // An empty controller hint stands for no controller to describe; the keyboard's line is
        // then expected in the same place.
        const std::string controller = ControllerHint(backKey);
        return controller.empty() ? Tr(keyboardKey, "") : controller;
    }
};

// The page and its selection are not set here: the test relies on a fresh game showing the page
// list with its first item under the cursor.
TEST_P(GermanOptions, PageListFitsTheCanvas)
{
    for (const bool fromPause : {false, true}) {
        // The state the options return to decides both hint lines, so the list is drawn once as
        // opened from the title and once as opened from a paused run.
        game.optionsReturnState = fromPause ? ScreenPaused : ScreenMainMenu;
        const PixelImage shown = DrawPage();
        ExpectFrame(shown, "Options.Section.Menu");

        FoundText cursor;
        ASSERT_TRUE(FindDrawnText(shown, ">", 217, RowScale, Selected, 0, cursor));
        // The order is that of the screen, as the index gives the height: 217, 251, 285 and 319.
        const char* keys[] = {"Options.Main.Controls", "Options.Main.Graphics", "Options.Main.Audio", "Common.Back"};
        FoundText first;
        for (size_t i = 0; i < 4; ++i) {
            const int from = i == 0 ? int(cursor.x) + MeasureText(">", RowScale) : 0;
            FoundText item;
            ASSERT_TRUE(FindDrawnText(shown, Tr(keys[i], ""), 217.0f + 34.0f * float(i), RowScale,
                                      i == 0 ? Selected : Row, from, item));
            // The first item sets the column for the three after it; its own comparison below is
            // with itself.
            if (i == 0) {
                first = item;
            }
            EXPECT_EQ(item.x, first.x) << "the items stand in one column: " << Tr(keys[i], "");
        }
        EXPECT_LT(cursor.inkRight, first.inkLeft) << "the cursor runs into its item";

        ExpectLine(shown, Tr(fromPause ? "Options.Hint.MainBackToPauseMenu" : "Options.Hint.MainBackToMainMenu", ""),
                   430, 2, Hint);
        const std::string controller =
            ControllerHint(fromPause ? "Controller.Hint.PauseMenu" : "Controller.Hint.MainMenu");
        // Unlike the setting pages, the list has no keyboard line to take the place of a missing
        // controller hint, so nothing is searched for then.
        if (!controller.empty()) {
            ExpectLine(shown, controller, 458, 2, Hint);
        }
    }
}

TEST_P(GermanOptions, ControlsPageFitsWithEveryDeviceAndCapture)
{
    game.optionsPage = PageControls;
    game.controlsEditActive = true;
    // The longest labels: unbound slots, and a key known only by its number.
    game.editKeyboardBindings[0] = 0;
    // Scancode 1 has no key name, so its label is the translated word for a scancode followed by
    // the number.
    game.editKeyboardBindings[4] = 1;
    // Unbound is -1 for buttons and 0 for keys: button 0 is a real button, while scancode 0 is no
    // key.
    game.editGamepadBindings[0] = -1;
    game.editJoystickBindings[0] = -1;
    const char* deviceKeys[] = {"Device.Keyboard", "Device.Gamepad", "Device.Joystick"};
    const char* promptKeys[] = {"Options.Controls.BindPrompt.Keyboard", "Options.Controls.BindPrompt.Gamepad",
                                "Options.Controls.BindPrompt.Joystick"};
    for (uint32_t device = 0; device < 3; ++device) {
        SCOPED_TRACE(deviceKeys[device]);
        game.editControlsDevice = device;
        // The pass for the previous device ended with the capture on, which would put the prompt
        // where the normal hints are expected.
        game.captureActive = false;
        std::string deviceText = Tr(deviceKeys[device], "");
        if (device != 0) {
            const bool connected = device == 1 ? devices.gamepad != nullptr : devices.joystick != nullptr;
            // The connection state belongs to the device's value and lengthens it; the keyboard
            // goes without one.
            deviceText += " (" + Tr(connected ? "Device.Connected" : "Device.Disconnected", "") + ")";
        }
        Rows rows = {{Tr("Options.Controls.Device", ""), deviceText}};
        // The expected labels are read through the same view of the bindings for all devices,
        // after the device was chosen; taken earlier, the view could belong to the previous one.
        const BindingView view = ShownBindings(game);
        for (uint32_t slot = 0; slot < 5; ++slot) {
            rows.emplace_back(ActionName(device, slot), BindingLabel(view, slot));
        }
        const PixelImage shown = DrawPage();
        ExpectFrame(shown, "Options.Section.Controls");
        ExpectRows(shown, rows);
        ExpectLine(shown, Tr("Options.Controls.Hint.RebindDevice", ""), 498, 2, Hint);
        ExpectLine(shown, SecondHint("Controller.Hint.Back", "Options.Controls.Hint.EscBack"), 526, 2, Hint);

        game.captureActive = true;
        // The capture devices are numbered one above the page's devices: 0, the keyboard, becomes
        // 1, and the joystick's 2 becomes 3.
        game.captureDevice = static_cast<CaptureDevice>(device + 1);
        for (uint32_t slot = 0; slot < 5; ++slot) {
            // One field exists per device; setting all three spares choosing the one that goes
            // with the capture device.
            game.captureKeyboardAction = game.captureGamepadAction = game.captureJoystickAction = slot;
            const PixelImage capturing = DrawPage();
            // During a capture the prompt and the cancel line replace the two hints at the same
            // heights, 498 and 526.
            ExpectLine(capturing, Tr(promptKeys[device], "") + ActionName(device, slot), 498, 2, Prompt);
            ExpectLine(capturing, Tr("Options.Controls.Hint.EscCancelDelClear", ""), 526, 2, Hint);
        }
    }
}

// The prompt asks for the key and names the action after a colon, so that it reads the same with a
// verb (FEUERN), a noun (BOMBE) or a direction (NACH RECHTS).
TEST_P(GermanOptions, CapturePromptReadsNaturallyWithEveryAction)
{
    // The lines are written out in German rather than put together from the catalog, so that a
    // changed translation shows up here and its wording gets read again.
    struct PromptCase {
        CaptureDevice device;
        uint32_t slot;
        const char* line;
    };
    // A slot means different actions on different devices: slot 2 is FEUERN on the keyboard, which
    // has the two directions first, but HEILEN on a gamepad or joystick.
    const PromptCase cases[] = {
        {CaptureKeyboard, 0, "TASTE DRÜCKEN: NACH LINKS"},
        {CaptureKeyboard, 1, "TASTE DRÜCKEN: NACH RECHTS"},
        {CaptureKeyboard, 2, "TASTE DRÜCKEN: FEUERN"},
        {CaptureKeyboard, 3, "TASTE DRÜCKEN: BOMBE"},
        {CaptureKeyboard, 4, "TASTE DRÜCKEN: HEILEN"},
        {CaptureGamepad, 0, "GAMEPAD-TASTE DRÜCKEN: FEUERN"},
        {CaptureGamepad, 1, "GAMEPAD-TASTE DRÜCKEN: BOMBE"},
        {CaptureGamepad, 2, "GAMEPAD-TASTE DRÜCKEN: HEILEN"},
        {CaptureGamepad, 3, "GAMEPAD-TASTE DRÜCKEN: BESTÄTIGEN"},
        {CaptureGamepad, 4, "GAMEPAD-TASTE DRÜCKEN: ZURÜCK"},
        {CaptureJoystick, 0, "JOYSTICK-TASTE DRÜCKEN: FEUERN"},
        {CaptureJoystick, 1, "JOYSTICK-TASTE DRÜCKEN: BOMBE"},
        {CaptureJoystick, 2, "JOYSTICK-TASTE DRÜCKEN: HEILEN"},
        {CaptureJoystick, 3, "JOYSTICK-TASTE DRÜCKEN: BESTÄTIGEN"},
        {CaptureJoystick, 4, "JOYSTICK-TASTE DRÜCKEN: ZURÜCK"},
    };
    game.optionsPage = PageControls;
    game.controlsEditActive = true;
    game.captureActive = true;
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The reverse of the numbering used when capturing: the page's device is one below the
        // capture device, and both have to name the same one.
        game.editControlsDevice = uint32_t(c.device) - 1;
        game.captureDevice = c.device;
        game.captureKeyboardAction = game.captureGamepadAction = game.captureJoystickAction = c.slot;
        ExpectLine(DrawPage(), c.line, 498, 2, Prompt);
    }
}

TEST_P(GermanOptions, GraphicsPageFitsWithEveryValue)
{
    game.optionsPage = PageGraphics;
    struct Settings {
        uint32_t aspectMode;
        Resolution size;
        int32_t refreshRate;
        bool fullscreen;
        bool vsync;
    };
    // The widest values: the largest size offered with a three-digit rate, and the other words.
    for (const Settings& s : {Settings{Widescreen, {5120, 1440}, 240, true, true},
                              Settings{Classic4x3, {960, 720}, 0, false, false}}) {
        game.AspectMode = s.aspectMode;
        // A list of one entry, selected by index 0, makes the page show this size whatever modes
        // the display has.
        game.resolutions.assign(1, s.size);
        game.resolutionIndex = 0;
        // A rate of 0 is shown as the word for automatic, a positive one as a number, so 240 reads
        // 240 HZ.
        game.RefreshRate = s.refreshRate;
        game.Fullscreen = s.fullscreen;
        game.VSync = s.vsync;
        const PixelImage shown = DrawPage();
        ExpectFrame(shown, "Options.Section.Graphics");
        // The order must be the page's own, because a row's place in this list gives the height at
        // which it is searched. The size is expected with a capital X, as in 5120X1440.
        ExpectRows(shown, {
            {Tr("Options.Graphics.Resolution", ""), std::to_string(s.size.width) + "X" + std::to_string(s.size.height)},
            {Tr("Options.Graphics.AspectMode", ""),
             Tr(s.aspectMode == Classic4x3 ? "Options.Graphics.AspectMode.Classic4x3"
                                           : "Options.Graphics.AspectMode.Widescreen", "")},
            {Tr("Options.Graphics.RefreshRate", ""),
             s.refreshRate > 0 ? std::to_string(s.refreshRate) + " HZ" : Tr("Options.Graphics.AutoRefresh", "")},
            {Tr("Options.Graphics.DisplayMode", ""),
             Tr(s.fullscreen ? "Options.Graphics.DisplayMode.Fullscreen" : "Options.Graphics.DisplayMode.Windowed",
                "")},
            {Tr("Options.Graphics.Vsync", ""), Tr(s.vsync ? "Common.On" : "Common.Off", "")},
        });
        // This page has one setting fewer than the other two, so its hints are 34 pixels higher:
        // 464 and 492 in place of 498 and 526.
        ExpectLine(shown, Tr("Options.Hint.LeftRightChange", ""), 464, 2, Hint);
        ExpectLine(shown, SecondHint("Controller.Hint.Back", "Options.Hint.EnterSelectEscBack"), 492, 2, Hint);
    }
}

TEST_P(GermanOptions, AudioPageFitsWithEveryLanguage)
{
    game.optionsPage = PageAudio;
    game.audioEditActive = true;
    // The language names differ in width, so the page is measured once with each language of the
    // catalogs as its value.
    for (const LanguageInfo& language : LocalizationState.languages) {
        // 100 is the widest volume, and music on with effects off brings both words into the
        // picture. The edit copy is filled directly; the game's stored audio settings are not
        // touched.
        game.audioEdit = AudioSettings{100, 100, 100, true, false, language.code};
        const PixelImage shown = DrawPage();
        ExpectFrame(shown, "Options.Section.Audio");
        ExpectRows(shown, {
            {Tr("Options.Audio.MasterVolume", ""), "100%"},
            {Tr("Options.Audio.MusicVolume", ""), "100%"},
            {Tr("Options.Audio.SfxVolume", ""), "100%"},
            {Tr("Options.Audio.Music", ""), Tr("Common.On", "")},
            {Tr("Options.Audio.Sfx", ""), Tr("Common.Off", "")},
            {Tr("Options.Audio.Language", ""), LanguageDisplayName(language.code)},
        });
        ExpectLine(shown, Tr("Options.Hint.LeftRightChange", ""), 498, 2, Hint);
        ExpectLine(shown, SecondHint("Controller.Hint.Back", "Options.Hint.EnterSelectEscBack"), 526, 2, Hint);
    }
}

// Runs the five tests once for each layout case and appends the case's name to the test's.
// GoogleTest needs these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, GermanOptions, testing::ValuesIn(LayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

} // namespace
