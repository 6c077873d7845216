#pragma once
// The SDL log lines written while a scope lives.
#include <SDL3/SDL.h>

#include <string>
#include <vector>

// Takes SDL's log output for its lifetime and hands it back to the previous function at the end.
class CapturedLog {
public:
    CapturedLog();
    ~CapturedLog();
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Lines that contain the text.
    int Count(const std::string& text) const;

    std::vector<std::string> lines;

private:
    SDL_LogOutputFunction previous_ = nullptr;
    void* previousData_ = nullptr;
};
