/*
 * Seeds the game's random engine with one value from std::random_device.
 */
#include "app/Game.h"

void SeedRandomEngine(Game& game)
{
    std::random_device source;
    game.rng.seed(static_cast<std::mt19937::result_type>(source()));
}
