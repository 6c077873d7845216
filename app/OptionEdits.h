#pragma once
// The edit copies of the controls and audio pages: taking them, comparing them with the live
// options and stepping their values.
#include <cstdint>
#include <string>

struct Game;

// A volume steps by VolumeStep and stays within 0..MaxVolume.
constexpr int32_t VolumeStep = 5;
constexpr int32_t MaxVolume = 100;

// Copies the live bindings and device into the edit copy, marks it valid and ends any capture.
void BeginControlsEdit(Game& game);

// False without an edit copy; true when any edited binding or the edited device differs from the live one.
bool ControlsEditDiffers(const Game& game);

// Copies the live audio settings into the edit copy (the language normalised) and marks it valid.
void BeginAudioEdit(Game& game);

// False without an edit copy; true when a volume, a switch or the normalised language differs.
bool AudioEditDiffers(const Game& game);

// Steps the audio page's selected row of the edit copy: a volume by VolumeStep within 0..MaxVolume,
// a switch toggled whatever the step, the language cycled.
void ChangeAudioOption(Game& game, int step);

// Moves the language code to the previous (-1) or next (+1) listed language, wrapping; an unlisted
// code starts from the default language (or the first).
void CycleLanguage(std::string& language, int step);
