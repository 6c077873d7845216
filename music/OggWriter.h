#pragma once
// OGG Vorbis files from interleaved float samples.
#include <string>
#include <vector>

// Encodes the samples (interleaved, -1..1) at the rate and writes the file; false on any failure.
// The stream ends exactly after the last frame, so a decoder gives back the same frame count.
bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int rate, int channels,
                    float quality);
