#pragma once
#include <cstdint>

// Rows of the options pages, shared by their key handling and their drawing.

// The page list.
enum MenuPageRow : uint32_t { MenuRowControls = 0, MenuRowGraphics = 1, MenuRowAudio = 2, MenuRowBack = 3 };
constexpr uint32_t MenuPageRowCount = 4;

// The controls page: the device, one row per binding slot, then the four fixed rows.
constexpr uint32_t ControlsRowDevice = 0;
constexpr uint32_t ControlsRowFirstAction = 1;
constexpr uint32_t ControlsPageRowCount = 10;

// The graphics page.
enum GraphicsPageRow : uint32_t {
    GraphicsRowResolution = 0,
    GraphicsRowAspectMode = 1,
    GraphicsRowRefreshRate = 2,
    GraphicsRowDisplayMode = 3,
    GraphicsRowVSync = 4,
};
constexpr uint32_t GraphicsPageRowCount = 9;

// The audio page.
enum AudioPageRow : uint32_t {
    AudioRowMasterVolume = 0,
    AudioRowMusicVolume = 1,
    AudioRowSfxVolume = 2,
    AudioRowMusic = 3,
    AudioRowSfx = 4,
    AudioRowLanguage = 5,
};
constexpr uint32_t AudioPageRowCount = 10;

// Every setting page ends in these four rows, in this order.
enum class FixedRow : uint32_t { DefaultSettings = 0, Apply = 1, Revert = 2, Back = 3 };
constexpr uint32_t FixedRowCount = 4;

// The first fixed row of a setting page with rowCount rows.
constexpr uint32_t FirstFixedRow(uint32_t rowCount) { return rowCount - FixedRowCount; }
