#include "persist/OptionsFile.h"

#include "app/Game.h"

// Stand-ins until the options file is read and written.
bool LoadOptions(Game&)
{
    return false;
}

bool SaveOptions(Game&)
{
    return false;
}

void SaveOptionsIfDirty(Game&) {}

const char* ControlsDeviceName(uint32_t controlsDevice)
{
    switch (controlsDevice) {
    case 1:
        return "gamepad";
    case 2:
        return "joystick";
    default:
        return "keyboard";
    }
}
