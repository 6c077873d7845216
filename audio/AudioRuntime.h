#pragma once

// The mixer, the music player and the sound tracks; filled in by the audio code.
struct AudioRuntime {
    bool ready = false;
};
