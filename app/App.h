#pragma once
#include <cstdint>
#include <string>

#include "app/FrameLoop.h"
#include "app/Game.h"
#include "app/InputDevices.h"
#include "audio/AudioRuntime.h"

struct SDL_Window;
struct SDL_Renderer;

// What the entry point holds for the program's whole life.
struct App {
    Game game;
    InputDevices devices;
    AudioRuntime audio;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string title;
    bool optionsLoaded = false;
    uint64_t lastTicks = 0;
    uint64_t frameStartTicks = 0;
};

// The window title: product name, " v", version.
std::string WindowTitle();

// Start-up, frame loop and shutdown; returns the process exit code.
int RunGame();

// Start-up after SDL_Init: options, window, renderer, atlas and the rest. False ends the program with 1
// (what was created is already released).
bool StartUp(App& app, const FrameClock& clock);

// One frame: events, update, draw, present, frame cap.
void RunFrame(App& app, const FrameClock& clock);

// Writes what is due and releases everything StartUp created, except SDL itself.
void ShutDown(App& app);
