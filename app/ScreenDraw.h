#pragma once

struct App;

// Draws the screen of the current ScreenState onto the cleared canvas.
void DrawScreen(App& app);
