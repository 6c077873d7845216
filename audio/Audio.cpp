#include "audio/Audio.h"

#include "app/Game.h"
#include "audio/AudioRuntime.h"

// Stand-ins until the mixer runs.
bool InitAudio(Game&, AudioRuntime&)
{
    return false;
}

void UpdateMusic(Game&, AudioRuntime&) {}

void PlayQueuedSfx(Game&, AudioRuntime&) {}

void ShutdownAudio(AudioRuntime&, bool) {}
