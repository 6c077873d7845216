#pragma once
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/Bindings.h"
#include "audio/SfxId.h"
#include "game/Entities.h"

enum ScreenState : uint32_t {
    ScreenMainMenu = 0,
    ScreenOptions = 1,
    ScreenHelp = 2,
    ScreenPlaying = 3,
    ScreenPaused = 4,
    ScreenCredits = 5,
    ScreenGameOver = 6,
};

enum OptionsPage : uint32_t { PageMenu = 0, PageControls = 1, PageGraphics = 2, PageAudio = 3 };
enum class ControlsDeviceKind : uint32_t { Keyboard = 0, Gamepad = 1, Joystick = 2 };
enum CaptureDevice : uint32_t { CaptureNone = 0, CaptureKeyboard = 1, CaptureGamepad = 2, CaptureJoystick = 3 };
// Every value other than Classic4x3 behaves as Widescreen.
enum AspectModeKind : uint32_t { Widescreen = 0, Classic4x3 = 1 };

struct Resolution {
    int32_t width = 0;
    int32_t height = 0;
};

// The built-in default window: what the graphics defaults select and every start-up fallback opens.
constexpr Resolution DefaultWindowSize = {1280, 720};

struct VideoMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0; // Hz, rounded; 0 when the display reports none
};

struct AudioSettings {
    int32_t MasterVolume = 100;
    int32_t MusicVolume = 50;
    int32_t SfxVolume = 75;
    bool MusicEnabled = true;
    bool SfxEnabled = true;
    std::string Language = "en";
};

// The whole state of the program. There is exactly one, owned by the entry point.
struct Game {
    // Screen state and menus
    ScreenState screenState = ScreenMainMenu;
    bool running = true;
    uint32_t mainMenuSelection = 0;
    uint32_t pauseMenuSelection = 0;
    ScreenState optionsReturnState = ScreenMainMenu;
    ScreenState helpReturnState = ScreenMainMenu;

    // The run
    int64_t Score = 0;
    int64_t HighScore = 0;
    int32_t Stage = 1;
    int32_t PreviousStage = 1;
    int32_t WaterFlowDirection = 1;
    int32_t PreviousWaterFlowDirection = 1;
    float GameTime = 0.0f;
    float RoadScroll = 0.0f;
    float CurrentScrollSpeed = 120.0f;
    float StageTransition = 1.0f;
    float SpawnTimer = 0.0f;
    float ObstacleSpawnTimer = 0.0f;
    float ItemSpawnTimer = 0.0f;
    float ReadyBanner = 2.0f;
    float InvulnerabilityTimer = 0.0f;
    float LaneMoveCooldown = 0.0f;
    float AmmoRegenPause = 0.0f;
    float AmmoMeter = 0.0f;
    int32_t Bombs = 3;
    int32_t FirstAidKits = 0;
    int32_t PlayerLane = 4;
    bool SpecialActive = false;
    float SpecialTimer = 0.0f;
    float InvincibilityPowerTimer = 0.0f;
    float DualWeaponPowerTimer = 0.0f;
    bool playerDying = false;
    float deathTimer = 0.0f;
    float creditsScroll = 0.0f;

    // Input bindings; these and their edit copies start as the default tables (see the constructor)
    KeyboardBindings keyboardBindings = {};
    ControllerBindings gamepadBindings = {};
    ControllerBindings joystickBindings = {};

    // Options screen
    OptionsPage optionsPage = PageMenu;
    uint32_t menuPageSelection = 0;
    uint32_t controlsPageSelection = 0;
    uint32_t graphicsPageSelection = 0;
    uint32_t audioPageSelection = 0;
    uint32_t ControlsDevice = uint32_t(ControlsDeviceKind::Keyboard);
    bool captureActive = false;
    CaptureDevice captureDevice = CaptureNone;
    uint32_t captureKeyboardAction = 0;
    uint32_t captureGamepadAction = 0;
    uint32_t captureJoystickAction = 0;
    KeyboardBindings editKeyboardBindings = {};
    ControllerBindings editGamepadBindings = {};
    ControllerBindings editJoystickBindings = {};
    uint32_t editControlsDevice = uint32_t(ControlsDeviceKind::Keyboard);
    bool controlsEditActive = false;
    Resolution snapshotResolution = DefaultWindowSize;
    uint32_t snapshotAspectMode = Widescreen;
    int32_t snapshotRefreshRate = 0;
    bool snapshotFullscreen = true;
    bool snapshotVSync = true;
    bool graphicsSnapshotValid = false;
    AudioSettings audioEdit;
    bool audioEditActive = false;

    // Live options
    uint32_t AspectMode = Widescreen;
    int32_t resolutionIndex = 3;
    int32_t RefreshRate = 0;
    bool Fullscreen = true;
    bool VSync = true;
    bool vsyncActive = false;
    AudioSettings audioSettings;

    // Requests and flags
    bool optionsDirty = false;
    uint64_t optionsRetryTicks = 0; // SDL ticks before which a failed Config.ini write is not tried again
    bool optionsKeepBackup = false; // Config.ini exists but was unreadable: keep it as .bak when replaced
    bool HasRunState = false;
    bool savePending = false;
    float saveDelay = 0.0f;
    bool saveKeepBackup = false; // the stored save could not be read: the next write keeps it as .bak
    bool resetFrameTimer = false;

    // Display lists
    std::vector<Resolution> resolutions;
    std::vector<int32_t> refreshRates;
    std::vector<VideoMode> videoModes;

    // The run's objects
    PlayerState Player;
    std::vector<PlayerBullet> Bullets;
    std::vector<EnemyBullet> EnemyBullets;
    std::vector<Enemy> Enemies;
    std::vector<Obstacle> Obstacles;
    std::vector<Pickup> Items;
    std::vector<Explosion> Explosions;
    std::vector<EnemySnapshot> enemySnapshot; // the enemy step's scratch list, kept for its room

    // Sound requests and random engine
    SfxId sfxQueue[SfxQueueCapacity] = {};
    uint64_t sfxQueueCount = 0;
    std::mt19937 rng;

    Game()
    {
        std::ranges::copy(DefaultKeyboardBindings, keyboardBindings);
        std::ranges::copy(DefaultGamepadBindings, gamepadBindings);
        std::ranges::copy(DefaultJoystickBindings, joystickBindings);
        std::ranges::copy(DefaultKeyboardBindings, editKeyboardBindings);
        std::ranges::copy(DefaultGamepadBindings, editGamepadBindings);
        std::ranges::copy(DefaultJoystickBindings, editJoystickBindings);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
};

// Seeds the engine once from the platform's random device.
void SeedRandomEngine(Game& game);
