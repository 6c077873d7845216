#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>

namespace {

using Complex = std::complex<double>;
constexpr double Pi = 3.14159265358979323846;

size_t SmallestFactor(size_t n)
{
    for (size_t p = 2; p * p <= n; ++p) {
        if (n % p == 0) {
            return p;
        }
    }
    return n;
}

// Mixed-radix transform of in[0], in[stride], ... (n values) into out; roots[j] = e^(-2 pi i j / total),
// and total / n is the step through them at this depth.
void MixedRadix(const Complex* in, size_t n, size_t stride, Complex* out, const std::vector<Complex>& roots,
                std::vector<Complex>& sums)
{
    if (n == 1) {
        out[0] = in[0];
        return;
    }
    const size_t p = SmallestFactor(n);
    const size_t m = n / p;
    for (size_t r = 0; r < p; ++r) {
        MixedRadix(in + r * stride, m, stride * p, out + r * m, roots, sums);
    }
    const size_t step = roots.size() / n;
    for (size_t k = 0; k < m; ++k) {
        sums.assign(p, Complex());
        for (size_t q = 0; q < p; ++q) {
            const size_t bin = k + q * m;
            for (size_t r = 0; r < p; ++r) {
                sums[q] += out[r * m + k] * roots[(r * bin) % n * step];
            }
        }
        for (size_t q = 0; q < p; ++q) {
            out[k + q * m] = sums[q];
        }
    }
}

std::vector<Complex> Roots(size_t n)
{
    std::vector<Complex> roots(n);
    for (size_t j = 0; j < n; ++j) {
        roots[j] = std::polar(1.0, -2.0 * Pi * double(j) / double(n));
    }
    return roots;
}

std::vector<Complex> SmoothLengthDft(const std::vector<Complex>& x)
{
    std::vector<Complex> out(x.size());
    std::vector<Complex> sums;
    MixedRadix(x.data(), x.size(), 1, out.data(), Roots(x.size()), sums);
    return out;
}

// Whole bars at 44100 Hz and a whole tempo have only small prime factors and go straight
// through the mixed-radix transform.
constexpr size_t SmoothFactorMax = 31;

// Any length: a length with a larger prime factor goes through a power-of-two convolution.
std::vector<Complex> Dft(const std::vector<Complex>& x)
{
    const size_t n = x.size();
    size_t largest = 1;
    for (size_t rest = n; rest > 1; rest /= largest) {
        largest = SmallestFactor(rest);
    }
    if (largest <= SmoothFactorMax) {
        return SmoothLengthDft(x);
    }
    size_t m = 1;
    while (m < 2 * n - 1) {
        m *= 2;
    }
    std::vector<Complex> chirp(n);
    for (size_t k = 0; k < n; ++k) {
        const size_t square = (k * k) % (2 * n); // keeps the angle exact for long inputs
        chirp[k] = std::polar(1.0, Pi * double(square) / double(n));
    }
    std::vector<Complex> a(m), b(m);
    for (size_t k = 0; k < n; ++k) {
        a[k] = x[k] * std::conj(chirp[k]);
        b[k] = chirp[k];
        if (k > 0) {
            b[m - k] = chirp[k];
        }
    }
    std::vector<Complex> fa = SmoothLengthDft(a);
    const std::vector<Complex> fb = SmoothLengthDft(b);
    for (size_t k = 0; k < m; ++k) {
        fa[k] = std::conj(fa[k] * fb[k]); // the inverse as the conjugate of a forward transform
    }
    const std::vector<Complex> product = SmoothLengthDft(fa);
    std::vector<Complex> out(n);
    for (size_t k = 0; k < n; ++k) {
        out[k] = std::conj(product[k]) / double(m) * std::conj(chirp[k]);
    }
    return out;
}

struct Spectrum {
    std::vector<double> power; // mean square per bin; the bins sum to the mean square of the samples
    double binHz = 0.0;        // spacing of the bins
};

// Folded onto 0 .. rate/2 and averaged over the channels.
Spectrum LoopPower(const std::vector<float>& samples, int channels, int rate)
{
    const size_t n = channels > 0 ? samples.size() / size_t(channels) : 0;
    Spectrum result;
    result.power.assign(n / 2 + 1, 0.0);
    result.binHz = n > 0 ? double(rate) / double(n) : 0.0;
    std::vector<double>& power = result.power;
    if (n == 0) {
        return result;
    }
    std::vector<Complex> x(n);
    for (int c = 0; c < channels; ++c) {
        for (size_t f = 0; f < n; ++f) {
            x[f] = samples[f * size_t(channels) + size_t(c)];
        }
        const std::vector<Complex> spectrum = Dft(x);
        for (size_t k = 0; k < n; ++k) {
            power[std::min(k, n - k)] += std::norm(spectrum[k]) / (double(n) * double(n) * channels);
        }
    }
    return result;
}

} // namespace

double AWeighting(double hz)
{
    const auto response = [](double f) {
        const double f2 = f * f;
        return 12194.0 * 12194.0 * f2 * f2 /
               ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) * (f2 + 12194.0 * 12194.0));
    };
    return response(hz) / response(1000.0);
}

LoopLevels MeasureLoop(const std::vector<float>& samples, int channels, int rate)
{
    const Spectrum spectrum = LoopPower(samples, channels, rate);
    double weighted = 0.0;
    double all = 0.0;
    double present = 0.0;
    for (size_t k = 1; k < spectrum.power.size(); ++k) {
        const double hz = double(k) * spectrum.binHz;
        const double a = AWeighting(hz);
        weighted += spectrum.power[k] * a * a;
        all += spectrum.power[k];
        present += hz > PresenceHz ? spectrum.power[k] : 0.0;
    }
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    constexpr double Silent = -std::numeric_limits<double>::infinity();
    LoopLevels levels;
    levels.aWeightedRmsDb = weighted > 0.0 ? 10.0 * std::log10(weighted) : Silent;
    levels.peakDb = peak > 0.0f ? 20.0 * std::log10(double(peak)) : Silent;
    levels.presenceShare = all > 0.0 ? present / all : 0.0;
    return levels;
}
