#pragma once

// The held controls of one gameplay frame.
struct GameplayInput {
    bool left = false;
    bool right = false;
    bool fire = false;
    bool bomb = false;
};
