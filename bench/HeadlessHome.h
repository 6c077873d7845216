#pragma once
// Benchmarks that read and write the user's storage do it in a folder of their own, removed at exit,
// with SDL's headless drivers.
#include <cstdlib>
#include <filesystem>
#include <string>

struct HeadlessHome {
    std::filesystem::path folder;
    HeadlessHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            folder = pattern;
        }
    }
    ~HeadlessHome()
    {
        std::error_code ignored;
        if (!folder.empty()) {
            std::filesystem::remove_all(folder, ignored);
        }
    }
};

// HOME and XDG_* into the benchmarks' own folder; SDL's offscreen video, software renderer and dummy audio.
inline void UseHeadlessHome()
{
    static const HeadlessHome home;
    if (!home.folder.empty()) {
        setenv("HOME", home.folder.c_str(), 1);
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            std::filesystem::create_directories(home.folder / name);
            setenv(name, (home.folder / name).c_str(), 1);
        }
    }
    // In the environment, since SDL_Quit forgets hints.
    setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}
