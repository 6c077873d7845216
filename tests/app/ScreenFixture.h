#pragma once
// A headless canvas of one logical width for drawing a screen and reading it back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ScreenPixels.h"
#include "VirtualControllers.h"
#include "app/ControllerDevices.h"
#include "app/Game.h"
#include "app/InputDevices.h"
#include "app/LogicalCanvas.h"
#include "gfx/SpriteAtlas.h"
#include "persist/LocalizationState.h"
#include "support/Headless.h"

// The controllers a test plugs in.
enum class Controllers { None, Gamepad, Joystick, Both };

class ScreenTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sdl.ok()) << SDL_GetError(); }
    void TearDown() override
    {
        CloseGamepad(devices);
        CloseJoystick(devices);
        pad.reset();
        stick.reset();
        DestroyTextureAtlas();
        canvas.reset();
        LogicalWidth = 1280;
        LocalizationState.texts.clear();
    }

    // The W x 720 canvas shown at zoom times its size (0.5 makes the pixel unit 2), with the atlas.
    void Open(int logicalWidth, float zoom = 1.0f)
    {
        LogicalWidth = logicalWidth;
        this->zoom = zoom;
        canvas = std::make_unique<HeadlessCanvas>(int(float(logicalWidth) * zoom), int(720.0f * zoom), logicalWidth);
        ASSERT_TRUE(canvas->ok()) << SDL_GetError();
        ASSERT_TRUE(BuildTextureAtlas(canvas->renderer())) << SDL_GetError();
    }

    // Plugs in the virtual gamepad and/or plain joystick named and opens them.
    void Plug(Controllers controllers)
    {
        const bool gamepad = controllers == Controllers::Gamepad || controllers == Controllers::Both;
        const bool joystick = controllers == Controllers::Joystick || controllers == Controllers::Both;
        if (gamepad) {
            pad = std::make_unique<VirtualController>(VirtualController::Gamepad);
        }
        if (joystick) {
            stick = std::make_unique<VirtualController>(VirtualController::PlainJoystick);
        }
        OpenInputDevices(devices);
        ASSERT_EQ(devices.gamepad != nullptr, gamepad);
        ASSERT_EQ(devices.joystick != nullptr, joystick);
    }

    // Clears to black, fills with the background unless it is black, draws, reads back.
    PixelImage Draw(const std::function<void(SDL_Renderer*)>& draw, PackedColor background = Black)
    {
        canvas->Clear();
        if (background != Black) {
            SDL_SetRenderDrawColor(canvas->renderer(), PackedRed(background), PackedGreen(background),
                                   PackedBlue(background), 255);
            SDL_RenderClear(canvas->renderer());
        }
        draw(canvas->renderer());
        return canvas->ReadPixels();
    }

    // A picture of the canvas's size in the one colour.
    PixelImage Blank(PackedColor color = Black) const
    {
        return SolidImage(int(float(LogicalWidth) * zoom), int(720.0f * zoom), color);
    }

    static constexpr PackedColor Black = MakePackedColor(0, 0, 0);

    SdlSession sdl;
    std::unique_ptr<HeadlessCanvas> canvas;
    float zoom = 1.0f;
    Game game;
    InputDevices devices;
    std::unique_ptr<VirtualController> pad;
    std::unique_ptr<VirtualController> stick;
};
