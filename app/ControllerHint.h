#pragma once
#include <string>
#include <string_view>

#include "app/InputDevices.h"

struct Game;

// The hint line being built and the texts its segments are made of.
struct ControllerHintContext {
    std::string line;
    bool selectEqualsBack = false;
    std::string orText;
    std::string backText;
    std::string selectText;
};

// One segment per open controller with the live Confirm and Back buttons, e.g.
// "JOY BUTTON 0 SELECT BUTTON 3 BACK"; empty without a controller. Empty texts become SELECT and BACK.
std::string ControllerHintText(const Game& game, const InputDevices& devices, std::string_view select,
                               std::string_view back);
// Appends "prefix confirm select back back-text" (OR in place of select when both texts are the same),
// three blanks after an earlier segment.
void AppendControllerHint(ControllerHintContext& context, std::string_view prefix, std::string_view confirmLabel,
                          std::string_view backLabel);
