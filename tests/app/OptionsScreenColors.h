#pragma once
// The options screen's colours and its rows as the screen tests read them back.
#include <string>
#include <utility>
#include <vector>

#include "gfx/PackedColor.h"

namespace OptionsScreenColors {
constexpr PackedColor Title = MakePackedColor(240, 240, 240);
constexpr PackedColor Heading = MakePackedColor(105, 175, 255);
constexpr PackedColor Row = MakePackedColor(180, 180, 180);
constexpr PackedColor Selected = MakePackedColor(245, 245, 245);
constexpr PackedColor Hint = MakePackedColor(225, 225, 225);
constexpr PackedColor Prompt = MakePackedColor(120, 255, 170);
} // namespace OptionsScreenColors

// A setting page's rows: label, value.
using OptionRows = std::vector<std::pair<std::string, std::string>>;
