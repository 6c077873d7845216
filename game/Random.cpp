#include "game/Random.h"

namespace {

uint32_t Draw32(std::mt19937& rng) { return static_cast<uint32_t>(rng()); }

} // namespace

float RandomUniform(std::mt19937& rng, float a, float b)
{
    // Large outputs round up to 2^32 as floats; keep the draw below 1.
    float c = static_cast<float>(Draw32(rng)) * 0x1p-32f;
    if (c >= 1.0f) {
        c = 0.99999994f;
    }
    return a + (b - a) * c;
}

int32_t RandomCoin(std::mt19937& rng) { return static_cast<int32_t>(Draw32(rng) >> 31); }

uint32_t RandomBelow(std::mt19937& rng, uint32_t count)
{
    if (count <= 1) {
        return 0;
    }
    // Multiply-and-shift with rejection of the few low products that would bias the result.
    uint64_t product = uint64_t(Draw32(rng)) * count;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < count) {
        const uint32_t threshold = (0u - count) % count;
        while (low < threshold) {
            product = uint64_t(Draw32(rng)) * count;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}
