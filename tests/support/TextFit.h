#pragma once
// Whether a drawn text stays inside its panel or the canvas, measured the way the drawing code
// places it (MeasureText, DrawText's top-left corner, DrawTextCentered's centre).
#include <gtest/gtest.h>

#include <string_view>

// The columns a drawn text covers, in logical pixels.
struct TextSpan {
    float left = 0.0f;
    float right = 0.0f;
};

// Where the text lies when drawn with DrawText at x, or with DrawTextCentered at cx.
TextSpan TextSpanFrom(std::string_view text, float x, int scale);
TextSpan TextSpanCentered(std::string_view text, float cx, int scale);

// Success when the span lies within left..right; the failure names the place, the text and by
// how many pixels it runs past.
testing::AssertionResult SpanFits(std::string_view where, std::string_view text, TextSpan span, float left,
                                  float right);

// The same for a text drawn with DrawText at x or with DrawTextCentered at cx.
testing::AssertionResult TextFitsFrom(std::string_view where, std::string_view text, float x, int scale,
                                      float left, float right);
testing::AssertionResult TextFitsCentered(std::string_view where, std::string_view text, float cx, int scale,
                                          float left, float right);
