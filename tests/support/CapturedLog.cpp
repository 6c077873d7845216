/*
 * Diverts SDL's log output into lines. The previous function and its userdata are saved before
 * Collect is installed, so nested captures must end in reverse order of their creation.
 */
#include "support/CapturedLog.h"

namespace {

void SDLCALL Collect(void* self, int, SDL_LogPriority, const char* message)
{
    static_cast<CapturedLog*>(self)->lines.emplace_back(message);
}

} // namespace

CapturedLog::CapturedLog()
{
    SDL_GetLogOutputFunction(&previous_, &previousData_);
    SDL_SetLogOutputFunction(&Collect, this);
}

CapturedLog::~CapturedLog()
{
    SDL_SetLogOutputFunction(previous_, previousData_);
}

int CapturedLog::Count(const std::string& text) const
{
    int count = 0;
    for (const std::string& line : lines) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}
