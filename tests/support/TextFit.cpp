/*
 * Works out the columns a text covers from its measured width and turns a span outside its room
 * into a test failure that gives the overrun in pixels. The centred placement is reduced to a left
 * edge first, and both text checks end in SpanFits.
 */
#include "support/TextFit.h"

#include "gfx/Text.h"

TextSpan TextSpanFrom(std::string_view text, float x, int scale)
{
    return {x, x + float(MeasureText(text, scale))};
}

TextSpan TextSpanCentered(std::string_view text, float cx, int scale)
{
    // The half width stays a float, so an odd width is not rounded: 51 wide at cx 100 covers
    // 74.5..125.5.
    return TextSpanFrom(text, cx - float(MeasureText(text, scale)) / 2.0f, scale);
}

testing::AssertionResult SpanFits(std::string_view where, std::string_view text, TextSpan span, float left,
                                  float right)
{
    // Touching a limit still fits.
    if (span.left >= left && span.right <= right) {
        return testing::AssertionSuccess();
    }
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << where << ": \"" << text << "\" covers " << span.left << ".." << span.right << ", room is " << left
            << ".." << right;
    if (span.left < left) {
        failure << "; " << left - span.left << " px too far left";
    }
    // Not an else: a text wider than its room can run out at both ends, and then both overruns are
    // reported.
    if (span.right > right) {
        failure << "; " << span.right - right << " px too far right";
    }
    return failure;
}

testing::AssertionResult TextFitsFrom(std::string_view where, std::string_view text, float x, int scale, float left,
                                      float right)
{
    return SpanFits(where, text, TextSpanFrom(text, x, scale), left, right);
}

testing::AssertionResult TextFitsCentered(std::string_view where, std::string_view text, float cx, int scale,
                                          float left, float right)
{
    return SpanFits(where, text, TextSpanCentered(text, cx, scale), left, right);
}
