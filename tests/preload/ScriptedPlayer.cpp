// Preloaded into the real game by the executable tests: plays from outside the program through SDL's
// own calls. Each presented frame steps a fixed script: Return now and then (NEW GAME, CONTINUE
// GAME, leaving game over) and the keyboard state the game polls (fire held, lanes changed).
#include <SDL3/SDL.h>

#include <dlfcn.h>

namespace {

using PresentFunction = bool (*)(SDL_Renderer*);

bool HeldKeys[SDL_SCANCODE_COUNT] = {};
unsigned long Frame = 0;
unsigned int Dice = 12345;

unsigned int Roll()
{
    Dice = Dice * 1103515245u + 12345u;
    return (Dice >> 16) & 0x7fffu;
}

void PressReturn()
{
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = SDL_SCANCODE_RETURN;
    event.key.key = SDLK_RETURN;
    event.key.down = true;
    SDL_PushEvent(&event);
}

void StepScript()
{
    ++Frame;
    if (Frame % 40 == 2) {
        PressReturn();
    }
    HeldKeys[SDL_SCANCODE_LCTRL] = true; // the default fire key
    if (Frame % 12 == 0) {
        const unsigned int move = Roll() % 3;
        HeldKeys[SDL_SCANCODE_LEFT] = move == 0;
        HeldKeys[SDL_SCANCODE_RIGHT] = move == 1;
    }
    HeldKeys[SDL_SCANCODE_X] = Roll() % 200 == 0; // a bomb now and then
}

} // namespace

extern "C" SDL_DECLSPEC bool SDLCALL SDL_RenderPresent(SDL_Renderer* renderer)
{
    static const auto present = reinterpret_cast<PresentFunction>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    StepScript();
    return present && present(renderer);
}

extern "C" SDL_DECLSPEC const bool* SDLCALL SDL_GetKeyboardState(int* numkeys)
{
    if (numkeys) {
        *numkeys = SDL_SCANCODE_COUNT;
    }
    return HeldKeys;
}
