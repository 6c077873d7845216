/*
 * Runs the game and returns its result as exit code.
 */
#include "app/App.h"

int main(int, char**)
{
    return RunGame();
}
