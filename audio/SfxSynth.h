#pragma once
// The sound effects: enveloped sine tones made at start-up.
#include <cstdint>
#include <vector>

#include "audio/SfxId.h"

struct MIX_Mixer;
struct MIX_Audio;

struct SfxDef {
    uint8_t id;
    int32_t frequencyHz;
    float amplitude; // peak, meant for 0..1
    int64_t durationMs;
};

// One row for each sound, in SfxId order.
extern const SfxDef SfxTable[SfxCount];

// Interleaved float samples of the tone at the rate: a short attack from 0, a release that ends
// at 0, the same sample on every channel. Empty when rate, frequency or length give no frame.
std::vector<float> SynthesizeSfx(const SfxDef& def, int32_t rate, int32_t channels);

// The sound in the mixer's own format, or a plain sine wave when that cannot be made; null when
// neither can.
MIX_Audio* MakeSfxAudio(MIX_Mixer* mixer, const SfxDef& def);
