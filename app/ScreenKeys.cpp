/*
 * Routes each key press to the screen that is showing and carries out what it means there.
 * HandleKeyDown lets through only scancodes in the screen key range, and HandleScreenKey picks the
 * handler by screenState. The handlers move between screens by writing screenState, along with the
 * return state or menu row the next screen reads, and queue a sound for the keys they act on. The
 * options screen has a handler elsewhere, but is opened here with its state reset.
 */
#include "app/ScreenKeys.h"

#include <algorithm>

#include "app/BindingEdit.h"
#include "app/Game.h"
#include "app/KeyGroups.h"
#include "app/MenuRows.h"
#include "app/OptionsKeys.h"
#include "app/WrapStep.h"
#include "audio/SfxQueue.h"
#include "game/Run.h"

namespace {

constexpr int32_t FirstAidKitHealth = 35;

// Clears whatever an earlier visit left behind: with the edit flags off, the pages show live
// settings, and with no capture running, the first key is not taken as a binding. The return state
// tells the options where to go back to.
void OpenOptionsScreen(Game& game, ScreenState returnState)
{
    game.screenState = ScreenOptions;
    game.optionsReturnState = returnState;
    game.captureActive = false;
    game.optionsPage = PageMenu;
    game.captureDevice = CaptureNone;
    game.controlsEditActive = false;
    game.graphicsSnapshotValid = false;
    game.audioEditActive = false;
}

void MainMenuKey(Game& game, uint32_t key)
{
    const uint32_t count = MainMenuItemCount(game);
    // The menu highlights an out-of-range row as its last one; act on what the player sees.
    game.mainMenuSelection = ShownMainMenuRow(game);

    if (IsUpKey(key) || IsDownKey(key)) {
        // Steps from the row corrected above; stepping from the stored number could land on a row
        // unrelated to the highlighted one.
        game.mainMenuSelection = uint32_t(WrapStep(game.mainMenuSelection, IsUpKey(key) ? -1 : 1, count));
        QueueSfx(game, UiMove);
    } else if (IsConfirmKey(key)) {
        QueueSfx(game, UiConfirm);
        // The number of rows depends on the game, so a row number alone does not name an item and
        // has to be looked up.
        switch (MainMenuItemAt(game, game.mainMenuSelection)) {
        case MainMenuItem::ContinueGame:
            // Goes back to the run as it stands, without StartNewRun. The pause cursor is reset so
            // the next pause begins on the first entry.
            game.screenState = ScreenPlaying;
            game.pauseMenuSelection = 0;
            break;
        case MainMenuItem::NewGame:
            StartNewRun(game);
            break;
        case MainMenuItem::Options:
            OpenOptionsScreen(game, ScreenMainMenu);
            break;
        case MainMenuItem::Help:
            game.screenState = ScreenHelp;
            game.helpReturnState = ScreenMainMenu;
            break;
        case MainMenuItem::Credits:
            game.creditsScroll = 0.0f;
            game.screenState = ScreenCredits;
            break;
        case MainMenuItem::Quit:
            game.running = false;
            break;
        }
    } else if (IsBackKey(key)) {
        // A run that could be continued stays saved.
        QueueSfx(game, UiBack);
        game.running = false;
    }
}

void PauseMenuKey(Game& game, uint32_t key)
{
    if (IsUpKey(key) || IsDownKey(key)) {
        game.pauseMenuSelection =
            uint32_t(WrapStep(game.pauseMenuSelection, IsUpKey(key) ? -1 : 1, PauseMenuItemCount));
        QueueSfx(game, UiMove);
    } else if (IsConfirmKey(key)) {
        QueueSfx(game, UiConfirm);
        switch (game.pauseMenuSelection) {
        case uint32_t(PauseMenuItem::Resume):
            game.screenState = ScreenPlaying;
            break;
        case uint32_t(PauseMenuItem::Options):
            OpenOptionsScreen(game, ScreenPaused);
            break;
        case uint32_t(PauseMenuItem::Help):
            game.screenState = ScreenHelp;
            game.helpReturnState = ScreenPaused;
            break;
        default:
            // The run stays in the record, so the title menu can continue it.
            game.screenState = ScreenMainMenu;
            game.mainMenuSelection = 0;
            break;
        }
    } else if (IsBackKey(key)) {
        QueueSfx(game, UiBack);
        game.screenState = ScreenPlaying;
    }
}

void UseFirstAidKit(Game& game)
{
    PlayerState& player = game.Player;
    // A kit is not spent, and no sound is played, while the player is dying, when none are left or
    // when health is already full.
    if (game.playerDying || game.FirstAidKits <= 0 || player.Hp >= player.MaxHp) {
        return;
    }
    // Healing stops at the maximum: with 80 of 100 health, 80 + 35 = 115 becomes 100, and the kit
    // still costs one.
    player.Hp = std::min(player.Hp + FirstAidKitHealth, player.MaxHp);
    game.FirstAidKits -= 1;
    AddExplosion(game, player.X, player.Y, FirstAidKitExplosion);
    QueueSfx(game, PlayerHeal);
}

void PlayingKey(Game& game, uint32_t key)
{
    // Back comes first, so a heal key bound to Escape pauses.
    if (IsBackKey(key)) {
        // A dying player cannot pause. The return also keeps the same key from being tried as the
        // heal key below.
        if (game.playerDying) {
            return;
        }
        QueueSfx(game, UiBack);
        game.screenState = ScreenPaused;
        game.pauseMenuSelection = 0;
        return;
    }
    // Compares with the live bindings, so a controls edit has no effect on play until it is
    // applied.
    if (key == KeyboardBinding(game.keyboardBindings, KeyboardAction::Heal)) {
        UseFirstAidKit(game);
    }
}

} // namespace

void HandleKeyDown(Game& game, SDL_Window* window, SDL_Renderer* renderer, uint32_t scancode)
{
    // Both ends of the range are included. HandleScreenKey does no such check, so a direct caller
    // can pass keys outside it.
    if (scancode >= FirstScreenKey && scancode <= LastScreenKey) {
        HandleScreenKey(game, window, renderer, scancode);
    }
}

void HandleScreenKey(Game& game, SDL_Window* window, SDL_Renderer* renderer, uint32_t scancode)
{
    switch (game.screenState) {
    case ScreenMainMenu:
        MainMenuKey(game, scancode);
        break;
    case ScreenOptions:
        // The only handler that receives the window and renderer; the others work on the game
        // alone.
        HandleOptionsKey(game, window, renderer, scancode);
        break;
    case ScreenHelp:
        if (IsLeaveKey(scancode)) {
            QueueSfx(game, UiBack);
            // Set by the menu that opened the help. The pause cursor is not touched, so it is
            // still on the help entry on return.
            game.screenState = game.helpReturnState;
        }
        break;
    case ScreenPlaying:
        PlayingKey(game, scancode);
        break;
    case ScreenPaused:
        PauseMenuKey(game, scancode);
        break;
    case ScreenCredits:
        if (IsLeaveKey(scancode)) {
            QueueSfx(game, UiBack);
            game.screenState = ScreenMainMenu;
        }
        break;
    case ScreenGameOver:
        if (IsConfirmKey(scancode) || IsBackKey(scancode)) {
            // A key that belongs to both groups sounds as Back, because that group is tested here.
            QueueSfx(game, IsBackKey(scancode) ? UiBack : UiConfirm);
            game.screenState = ScreenMainMenu;
            game.mainMenuSelection = 0;
        }
        break;
    default:
        break;
    }
}
