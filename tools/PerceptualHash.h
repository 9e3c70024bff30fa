#pragma once

// A perceptual hash of a picture (the common "pHash"): the picture's luminance averaged down to
// 32 x 32, its 8 x 8 lowest cosine frequencies, one bit each for whether a frequency lies above
// their median. Two pictures that look alike at a glance differ in few of the 64 bits; a change of
// colour, light or layout over a good part of the picture turns many. Luminance only, so two
// rooms that differ only in hue at the same brightness count as alike.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "runtime/platform/Platform.h"

namespace art {

inline std::uint64_t perceptualHash(const runtime::Image& img) {
    constexpr int N = 32, F = 8;
    std::array<double, N * N> lum{};
    if (img.empty()) return 0;
    // Area averages: each cell takes the pixels whose centres fall in it.
    std::array<double, N * N> count{};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
            int cx = std::min(N - 1, x * N / img.width), cy = std::min(N - 1, y * N / img.height);
            lum[cy * N + cx] += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            count[cy * N + cx] += 1;
        }
    for (int i = 0; i < N * N; ++i)
        if (count[i] > 0) lum[i] /= count[i];
    std::array<double, F * N> cosines{};
    for (int u = 0; u < F; ++u)
        for (int x = 0; x < N; ++x)
            cosines[u * N + x] = std::cos((2 * x + 1) * u * std::numbers::pi / (2 * N));
    std::array<double, F * F> freq{};
    for (int v = 0; v < F; ++v)
        for (int u = 0; u < F; ++u) {
            double s = 0;
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) s += lum[y * N + x] * cosines[u * N + x] * cosines[v * N + y];
            freq[v * F + u] = s;
        }
    // The median of the frequencies but the mean brightness, which would outweigh them all.
    std::array<double, F * F - 1> ac{};
    std::copy(freq.begin() + 1, freq.end(), ac.begin());
    std::nth_element(ac.begin(), ac.begin() + ac.size() / 2, ac.end());
    const double median = ac[ac.size() / 2];
    std::uint64_t bits = 0;
    for (int i = 0; i < F * F; ++i)
        if (freq[i] > median) bits |= std::uint64_t{1} << i;
    return bits;
}

inline int hashDistance(std::uint64_t a, std::uint64_t b) {
    return std::popcount(a ^ b);
}

}  // namespace art
